<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English words for the restoration panel's texts that the code translates from keys. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>Zelbor::Tirvane::TirvaneAutoRestorer::InfoWidget</name>
    <message>
        <source>Text of the first advice</source>
        <translation>Restoration works best on scans of old photographs: scratches, spots and faded areas are repaired.</translation>
    </message>
    <message>
        <source>Text of the second advice</source>
        <translation>Turn on “Colorize photo” to add colours to a black-and-white photo, and “Improve photo” to adjust its tones.</translation>
    </message>
</context>
<context>
    <name>DownloadableStackedWidget</name>
    <message>
        <source>Загрузка плагина восстановления</source>
        <translation>Downloading the restoration plug-in…</translation>
    </message>
</context>
</TS>
