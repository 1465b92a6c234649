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
<context>
    <name>Zelbor::Tirvane::DemoWidget</name>
    <message>
        <source>StepDescription_1</source>
        <translation>Every editing tool is one click away in this bar. We have opened Adjust for you.</translation>
    </message>
    <message>
        <source>GifDescription_1</source>
        <translation>Pick a tool and its settings appear on the right.</translation>
    </message>
    <message>
        <source>StepDescription_2</source>
        <translation>Adjust brings out the details hidden in shadows and bright areas. The demo photo has just been enhanced automatically.</translation>
    </message>
    <message>
        <source>GifDescription_2</source>
        <translation>Drag any slider: the photo follows as you drag.</translation>
    </message>
    <message>
        <source>StepDescription_3</source>
        <translation>Want to see what has changed? The Compare button shows the photo before and after your edits.</translation>
    </message>
    <message>
        <source>GifDescription_3</source>
        <translation>Click Compare to switch between the views.</translation>
    </message>
    <message>
        <source>StepDescription_4</source>
        <translation>Side by side: the original on the left, your result on the right.</translation>
    </message>
    <message>
        <source>GifDescription_4</source>
        <translation>Click Compare again to go back to one photo.</translation>
    </message>
    <message>
        <source>StepDescription_5</source>
        <translation>Undo and Redo step through your edits one at a time; Reset All takes the photo back to the original.</translation>
    </message>
    <message>
        <source>GifDescription_5</source>
        <translation>Made a mistake? Ctrl+Z undoes it.</translation>
    </message>
    <message>
        <source>StepDescription_6</source>
        <translation>Zoom in to check the details, or fit the whole photo into the window.</translation>
    </message>
    <message>
        <source>GifDescription_6</source>
        <translation>The mouse wheel zooms too.</translation>
    </message>
    <message>
        <source>StepDescription_7</source>
        <translation>Step through the other photos of the same folder with these arrows.</translation>
    </message>
    <message>
        <source>GifDescription_7</source>
        <translation>Ctrl+Left and Ctrl+Right do the same.</translation>
    </message>
    <message>
        <source>StepDescription_8</source>
        <translation>When you like the result, save it or share it from here. Enjoy your photos!</translation>
    </message>
    <message>
        <source>GifDescription_8</source>
        <translation>Your original file stays untouched until you save.</translation>
    </message>
</context>
</TS>
