<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English words for the text tool's texts that the code translates from identifiers. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>TextTransformationFrame</name>
    <message>
        <source>rotationAngleName</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>directionAngleName</source>
        <translation>Letter angle</translation>
    </message>
    <message>
        <source>waveSliderName</source>
        <translation>Wave</translation>
    </message>
    <message>
        <source>arcSliderName</source>
        <translation>Arc</translation>
    </message>
    <message>
        <source>fishEyeSliderName</source>
        <translation>Fish eye</translation>
    </message>
    <message>
        <source>horizontalShearName</source>
        <translation>Horizontal shear</translation>
    </message>
    <message>
        <source>verticalShearName</source>
        <translation>Vertical shear</translation>
    </message>
    <message>
        <source>horizontalPerspectiveName</source>
        <translation>Horizontal perspective</translation>
    </message>
    <message>
        <source>verticalPerspectiveName</source>
        <translation>Vertical perspective</translation>
    </message>
    <message>
        <source>waveTooltip</source>
        <translation>Wave</translation>
    </message>
    <message>
        <source>circleTooltip</source>
        <translation>Arc</translation>
    </message>
    <message>
        <source>fishEyeTooltip</source>
        <translation>Fish eye</translation>
    </message>
    <message>
        <source>rt</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>rl</source>
        <translation>Letters</translation>
    </message>
    <message>
        <source>t</source>
        <translation>Shear</translation>
    </message>
    <message>
        <source>p</source>
        <translation>Perspective</translation>
    </message>
</context>
<context>
    <name>Zelbor::Tirvane::TirvaneText::FontFamilyCombobox</name>
    <message>
        <source>LastUse</source>
        <translation>Recently used</translation>
    </message>
    <message>
        <source>Popular</source>
        <translation>Popular</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>All fonts</translation>
    </message>
</context>
<context>
    <name>TextToolsWidget</name>
    <message>
        <source>Test search</source>
        <translation>Search fonts</translation>
    </message>
</context>
</TS>
