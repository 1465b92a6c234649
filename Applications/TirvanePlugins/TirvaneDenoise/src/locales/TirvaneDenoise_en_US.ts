<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English words for the denoise panel's texts that the code translates from identifiers. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>Zelbor::Tirvane::TirvaneDenoise::DenoiseToolsWidget</name>
    <message>
        <source>AutoDenoise</source>
        <translation>Neural Denoise</translation>
    </message>
    <message>
        <source>AutoDenoise Tooltip</source>
        <translation>Reduce the noise with a neural network (the models are downloaded first)</translation>
    </message>
</context>
</TS>
