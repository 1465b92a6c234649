<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English words for the retouch items, which the list and the settings page translate from the items' names,
     and for the captions of the settings page whose texts are spelt otherwise. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>Retouch</name>
    <message>
        <source>skin</source>
        <translation>Skin Smoothing</translation>
    </message>
    <message>
        <source>wrinkles</source>
        <translation>Wrinkle Removal</translation>
    </message>
    <message>
        <source>blemish</source>
        <translation>Blemish Removal</translation>
    </message>
    <message>
        <source>glareRemove</source>
        <translation>Glare Removal</translation>
    </message>
    <message>
        <source>foundation</source>
        <translation>Foundation</translation>
    </message>
    <message>
        <source>blusher</source>
        <translation>Blusher</translation>
    </message>
    <message>
        <source>redeyes</source>
        <translation>Red-Eye Removal</translation>
    </message>
    <message>
        <source>eyeWidening</source>
        <translation>Eye Widening</translation>
    </message>
    <message>
        <source>eyecolor</source>
        <translation>Eye Color</translation>
    </message>
    <message>
        <source>eyeShadow</source>
        <translation>Eye Shadow</translation>
    </message>
    <message>
        <source>mascara</source>
        <translation>Mascara</translation>
    </message>
    <message>
        <source>eyebrow</source>
        <translation>Eyebrows</translation>
    </message>
    <message>
        <source>lipstick</source>
        <translation>Lipstick</translation>
    </message>
    <message>
        <source>teeth</source>
        <translation>Teeth Whitening</translation>
    </message>
    <message>
        <source>hair</source>
        <translation>Hair Color</translation>
    </message>
    <message>
        <source>faceShape</source>
        <translation>Face Shape</translation>
    </message>
    <message>
        <source>reshape</source>
        <translation>Reshape</translation>
    </message>
</context>
<context>
    <name>Zelbor::Tirvane::TirvaneRetouch::RetouchSettingsWidget</name>
    <message>
        <source> Intencity:</source>
        <translation> Intensity:</translation>
    </message>
    <message>
        <source> Color intencity:</source>
        <translation> Color intensity:</translation>
    </message>
</context>
</TS>
