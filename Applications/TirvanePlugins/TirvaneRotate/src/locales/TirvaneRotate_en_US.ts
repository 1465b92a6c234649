<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English words for the rotate panel's texts that the code translates from keys. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>Zelbor::Tirvane::TirvaneRotate::RotateToolsWidget</name>
    <message>
        <source>Auto leveling tooltip</source>
        <translation>Level the photo automatically: a neural network finds its horizon (the models are downloaded first)</translation>
    </message>
</context>
</TS>
