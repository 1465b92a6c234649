<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English words for the names the editing window translates from identifiers: the tool bar's tools, the film strip's buttons, the preferences' pages. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>Zelbor::Tirvane::ToolsSelectorWidget</name>
    <message>
        <source>adjust</source>
        <translation>Adjust</translation>
    </message>
    <message>
        <source>retouch</source>
        <translation>Retouch</translation>
    </message>
    <message>
        <source>crop</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>objectErase</source>
        <translation>Object Removal</translation>
    </message>
    <message>
        <source>backgroundErase</source>
        <translation>Background Removal</translation>
    </message>
    <message>
        <source>effects</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>resize</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>rotate</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>border</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>denoise</source>
        <translation>Denoise</translation>
    </message>
    <message>
        <source>autoRestorer</source>
        <translation>Photo Restoration</translation>
    </message>
    <message>
        <source>collage</source>
        <translation>Collage</translation>
    </message>
    <message>
        <source>copyPaste</source>
        <translation>Copy and Paste</translation>
    </message>
</context>
<context>
    <name>Zelbor::Tirvane::FileWatcherView</name>
    <message>
        <source>prevImage</source>
        <translation>Previous Image</translation>
    </message>
    <message>
        <source>nextImage</source>
        <translation>Next Image</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Tab 1</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Tab 2</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Tab 3</source>
        <translation>Files</translation>
    </message>
</context>
</TS>
