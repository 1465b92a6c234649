<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English words for the background removal's automatic selection, which the panel names by its
     identifier. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>Zelbor::Tirvane::DownloadableResourceButton</name>
    <message>
        <source>AutoSegmentation</source>
        <translation>Auto Select</translation>
    </message>
</context>
<context>
    <name>Zelbor::Tirvane::TirvaneBackgroundRemove::EraseBackgroundToolsWidget</name>
    <message>
        <source>AutoSegmentation did not find objects.</source>
        <translation>Auto Select found no object.</translation>
    </message>
</context>
</TS>
