// The editor end to end: opening photos, the film strip, saving under other names, quitting and the sessions
// the next start offers.
#include "EndToEndSupport.h"

#include <TirvaneUtil/Workspace/AfterErrorOpenController.h>

#include <QTableWidget>

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

TEST_F(EndToEnd, OpensShowsZoomsEditsComparesSavesAndAsksBeforeClosing)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto zoom = [&] { return EditingOf(*window)->Form().navigationFrame->Form(); };
    const auto scale = [&] { return ViewOf(*window)->GetCurrentScalePercent(); };
    const auto drawer = [&] {
        const std::shared_ptr<IWorkspaceController> open = DocumentOf(*window);
        return open ? open->GetTirvaneDrawer() : SP<DovizIded::IDovizIdedDrawer>();
    };

    double fitScale = 0;
    double zoomedIn = 0;
    // The edited photo as shown: the centre patch and the quadrants, each a grey of its own.
    QColor greyPatch;
    std::vector<QColor> greyQuadrants;

    scenario.Add(
        "the photo shows upright", [&] { return DocumentOf(*window) && ShowsTheUprightPhoto(*window); },
        [&] {
            EXPECT_EQ(window->windowTitle().toStdString(), "Zelbor Glimmora \u2013 photo.jpg");
            fitScale = scale();
            zoom().zoomInButton->click();
        });
    scenario.Add(
        "zoomed in", [&] { return scale() > fitScale; },
        [&] {
            zoomedIn = scale();
            zoom().zoomOutButton->click();
        });
    scenario.Add(
        "zoomed out", [&] { return scale() < zoomedIn; }, [&] { zoom().zoomOutButton->click(); });
    scenario.Add(
        "zoomed out below the fit", [&] { return scale() < fitScale; },
        [&] { zoom().fitSizeButton->click(); });
    scenario.Add(
        "fitted again", [&] { return std::abs(scale() - fitScale) < 1e-6 && ShowsTheUprightPhoto(*window); },
        [&] { drawer()->ApplyEffectsSettings(Greying(), {}); });
    // The Edit menu and the unsaved mark follow the document's step a moment after its frame: the user's
    // next step waits for all three.
    scenario.Add(
        "the edit shows",
        [&] {
            return ShowsTheGreyedPhoto(*window) && EditEnabled(*window, QStringLiteral("Undo changes")) &&
                   EditingOf(*window)->HasUnsavedChanges();
        },
        [&] {
            const ViewShot shot(*ViewOf(*window));
            greyPatch = shot.Centre();
            greyQuadrants = shot.Quadrants();
            EXPECT_TRUE(EditingOf(*window)->HasUnsavedChanges());
            Undo(*window);
        });
    scenario.Add(
        "undone",
        [&] { return ShowsTheUprightPhoto(*window) && EditEnabled(*window, QStringLiteral("Redo changes")); },
        [&] { Redo(*window); });
    scenario.Add(
        "redone",
        [&] {
            return ShowsTheGreyedPhoto(*window) && EditingOf(*window)->HasUnsavedChanges() &&
                   EditingOf(*window)->Form().compareSideBySideBtn->isEnabled();
        },
        [&] { EditingOf(*window)->Form().compareSideBySideBtn->click(); });
    // Side by side: the unedited photo on the left, the edited one on the right.
    scenario.Add(
        "compared side by side",
        [&] {
            if (!EditingOf(*window)->Form().sideBySideCompareFrame->isVisible())
                return false;
            const ViewShot shot(*ViewOf(*window));
            const bool unedited = std::all_of(colours.begin(), colours.end(), [&shot](const QColor& colour) {
                return shot.CountNear(colour, true) > 100 && shot.CountNear(colour, false) == 0;
            });
            return unedited && shot.CountNear(greyPatch, false) > 100;
        },
        [&] { EditingOf(*window)->Form().compareSideBySideBtn->click(); });
    scenario.Add(
        "compare ended",
        [&] {
            return !EditingOf(*window)->Form().sideBySideCompareFrame->isVisible() &&
                   ShowsTheGreyedPhoto(*window);
        },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "saved", [&] { return !EditingOf(*window)->HasUnsavedChanges(); },
        [&] {
            QImageReader reader(m_photo);
            reader.setAutoTransform(true);
            const QImage saved = reader.read();
            ASSERT_EQ(saved.size(), QSize(QuadrantPhoto::uprightWidth, QuadrantPhoto::uprightHeight));
            const QColor centre = saved.pixelColor(saved.width() / 2, saved.height() / 2);
            EXPECT_TRUE(NearColour(centre, greyPatch)) << Describe(centre) << " " << Describe(greyPatch);
            // Upright, each quadrant with its own grey.
            const QPoint quadrants[] = {{750, 500}, {2250, 500}, {750, 1500}, {2250, 1500}};
            for (size_t quadrant = 0; quadrant < greyQuadrants.size(); ++quadrant) {
                const QColor seen = saved.pixelColor(quadrants[quadrant]);
                EXPECT_TRUE(NearColour(seen, greyQuadrants[quadrant]))
                    << quadrant << ": " << Describe(seen) << " " << Describe(greyQuadrants[quadrant]);
            }
            drawer()->ApplyEffectsSettings(Greying(), {});
        });
    scenario.Add(
        "edited again", [&] { return EditingOf(*window)->HasUnsavedChanges(); },
        [&] {
            scenario.Expect(QStringLiteral("Cancel"));
            window->close();
        });
    scenario.Add(
        "still running after Cancel", [&] { return window->isVisible() && scenario.boxes.size() == 2; },
        [&] {
            EXPECT_TRUE(EditingOf(*window)->HasUnsavedChanges());
            scenario.Expect(QStringLiteral("Discard"));
            window->close();
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 13u);
    const std::string overwrite = "Overwrite existing file?";
    const std::string unsaved = "<b>Would you like to save changes?</b><br>All unsaved changes will be lost.";
    EXPECT_EQ(scenario.boxes, (std::vector<std::string>{overwrite, unsaved, unsaved}));
}

// The program ended right after an edit, as soon as the photo showed it: the next start offers the last
// session, which brings back the edit and the photo as opened under it, although the photo's file is gone
// by then.
TEST_F(EndToEnd, ReopensTheSessionLeftByAQuitRightAfterAnEdit)
{
    MainWindow* window = nullptr;
    {
        EndToEndScenario scenario;
        AddGreyingEdit(scenario, window);
        scenario.Add(
            "the edit shows",
            [&] { return EditingOf(*window)->HasUnsavedChanges() && ShowsTheGreyedPhoto(*window); },
            [&] {
                scenario.Expect(QStringLiteral("Discard"));
                Trigger(window->Form().actionExit, "Exit");
            });
        EXPECT_EQ(RunOnThePhoto(scenario, window), 2u);
    }
    ASSERT_TRUE(QFile::remove(m_photo));
    MainWindow::ResetProcessFlags();

    EndToEndScenario scenario;
    AddStepToRestoreTheLastSession(scenario, window);
    scenario.Add(
        "the edit is back",
        [&] {
            return DocumentOf(*window) && ShowsTheGreyedPhoto(*window) &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] { Undo(*window); });
    scenario.Add(
        "the photo as opened is back", [&] { return ShowsTheUprightPhoto(*window); },
        [&] { CloseDiscarding(scenario, *window); });
    EXPECT_EQ(Run(scenario, window, {}), 3u);
}

// The File Information dialog as it reads: its title, then every row that is not a separator as
// "label: value".
QStringList FileInformationText(QDialog& dialog)
{
    QStringList text{dialog.windowTitle()};
    const auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    for (int row = 0; table && row < table->rowCount(); ++row) {
        const QTableWidgetItem* label = table->item(row, 0);
        const QTableWidgetItem* value = table->item(row, 1);
        if (label || value)
            text << (label ? label->text() : QString()) + QStringLiteral(": ") +
                        (value ? value->text() : QString());
    }
    return text;
}

// File > File Information, read into text once it shows and then closed.
void ReadFileInformation(EndToEndScenario& scenario, MainWindow& window, QStringList& text)
{
    scenario.ExpectDialog("Zelbor::Tirvane::FileInfo",
                          [&text](QDialog& dialog) { text = FileInformationText(dialog); });
    Trigger(window.Form().actionFile_information, "File > File Information");
}

// The program ended after an edit; the next start restores the last session: File > File Information
// names and describes the photo as it did for the photo opened from its file (title, location, size,
// dimensions, format, dates).
TEST_F(EndToEnd, FileInformationDescribesARestoredPhotoAsTheOpenedOne)
{
    MainWindow* window = nullptr;
    const auto informationOffered = [&window] {
        return DocumentOf(*window) && window->Form().actionFile_information->isEnabled() &&
               !QApplication::activeModalWidget();
    };
    QStringList opened;
    {
        EndToEndScenario scenario;
        scenario.Add(
            "the photo shows", [&] { return informationOffered() && ShowsTheUprightPhoto(*window); },
            [&] { ReadFileInformation(scenario, *window, opened); });
        scenario.Add(
            "its information was read", [&] { return !opened.isEmpty() && informationOffered(); },
            [&] { DocumentOf(*window)->GetTirvaneDrawer()->ApplyEffectsSettings(Greying(), {}); });
        scenario.Add(
            "the edit shows",
            [&] { return EditingOf(*window)->HasUnsavedChanges() && ShowsTheGreyedPhoto(*window); },
            [&] {
                scenario.Expect(QStringLiteral("Discard"));
                Trigger(window->Form().actionExit, "Exit");
            });
        EXPECT_EQ(RunOnThePhoto(scenario, window), 3u);
    }
    MainWindow::ResetProcessFlags();

    QStringList restored;
    EndToEndScenario scenario;
    AddStepToRestoreTheLastSession(scenario, window);
    scenario.Add(
        "the edit is back", [&] { return informationOffered() && ShowsTheGreyedPhoto(*window); },
        [&] { ReadFileInformation(scenario, *window, restored); });
    scenario.Add(
        "its information was read", [&] { return !restored.isEmpty() && informationOffered(); },
        [&] { CloseDiscarding(scenario, *window); });
    EXPECT_EQ(Run(scenario, window, {}), 3u);

    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.first(), QStringLiteral("photo.jpg File Info"));
    const QFileInfo photo(m_photo);
    EXPECT_TRUE(opened.contains(QStringLiteral("Location: ") + photo.absolutePath()))
        << opened.join("|").toStdString();
    EXPECT_EQ(opened.filter(QStringLiteral("n/a")), QStringList()) << opened.join("|").toStdString();
    EXPECT_EQ(restored, opened) << restored.join("|").toStdString();
}

// File > Save As through the save dialog: the path given without its extension, "Open in folder" off.
void SaveAsThroughTheDialog(EndToEndScenario& scenario, MainWindow& window, const QString& path)
{
    scenario.ExpectDialog("Zelbor::Tirvane::SaveDialog",
                          [path](QDialog& dialog) { SaveThroughTheDialog(dialog, path); });
    Trigger(window.Form().actionSave_as, "File > Save As");
}

// The photo saved under another name and edited again, its session then saved by the timer: the next
// start offers the session under the name it was saved as, and taking it brings back that file's edit.
TEST_F(EndToEnd, TheStartPageNamesTheFileTheLastSessionWasSavedAs)
{
    const QString savedAs = QDir(m_home.path()).filePath(QStringLiteral("photo_dark.jpg"));
    MainWindow* window = nullptr;
    const auto titled = [&window](const QString& name) {
        return window->windowTitle() == QStringLiteral("Zelbor Glimmora \u2013 ") + name;
    };
    {
        EndToEndScenario scenario;
        AddGreyingEdit(scenario, window);
        scenario.Add(
            "the edit shows",
            [&] {
                return EditingOf(*window)->HasUnsavedChanges() && ShowsTheGreyedPhoto(*window) &&
                       window->Form().actionSave_as->isEnabled();
            },
            [&] { SaveAsThroughTheDialog(scenario, *window, savedAs); });
        scenario.Add(
            "saved as photo_dark.jpg",
            [&] {
                return !EditingOf(*window)->HasUnsavedChanges() && titled(QStringLiteral("photo_dark.jpg"));
            },
            [&] { DocumentOf(*window)->GetTirvaneDrawer()->ApplyEffectsSettings(Greying(), {}); });
        scenario.Add(
            "edited after the save", [&] { return EditingOf(*window)->HasUnsavedChanges(); },
            [&] {
                // The session timer's tick, as a minute after the edit.
                auto* controller = dynamic_cast<WorkspaceController*>(DocumentOf(*window).get());
                ASSERT_NE(controller, nullptr);
                controller->OnSessionTimer();
                scenario.Expect(QStringLiteral("Discard"));
                Trigger(window->Form().actionExit, "Exit");
            });
        EXPECT_EQ(RunOnThePhoto(scenario, window), 4u);
    }
    MainWindow::ResetProcessFlags();

    EndToEndScenario scenario;
    QString named;
    const auto offer = [&window] { return window->Form().workspaceWindow->Form().previewLabel; };
    scenario.Add(
        "the last session is offered",
        [&] {
            return window->isVisible() && !DocumentOf(*window) &&
                   offer()->GetTextLabel()->text() == QStringLiteral("Last edited file:");
        },
        [&] {
            named = offer()->GetLinkLabel()->GetOriginText();
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(offer(), &release);
        });
    scenario.Add(
        "the saved file's session is back",
        [&] {
            return DocumentOf(*window) && titled(QStringLiteral("photo_dark.jpg")) &&
                   ShowsTheGreyedPhoto(*window) && EditingOf(*window)->HasUnsavedChanges();
        },
        [&] { CloseDiscarding(scenario, *window); },
        [&] { return "title \"" + window->windowTitle().toStdString() + "\""; });
    EXPECT_EQ(Run(scenario, window, {}), 2u);
    EXPECT_EQ(QDir::fromNativeSeparators(named).toStdString(),
              QDir::fromNativeSeparators(savedAs).toStdString());
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files that cannot be opened, chosen in File > Open or stepped onto in the film strip, over an edited
// photo: each time the alert comes (after the question about the unsaved changes, answered Discard), and
// the photo stays open with its edit, its unsaved mark, its undo step and its place in the film strip. The
// strip's step goes on to the files after the one that failed, without asking again, and as they are all
// broken here it comes back to the photo.
TEST_F(EndToEnd, AFileThatCannotBeOpenedKeepsTheEditedPhotoOpen)
{
    const QDir home(m_home.path());
    ASSERT_TRUE(home.mkpath(QStringLiteral("elsewhere")));
    const QString broken = home.filePath(QStringLiteral("elsewhere/broken.jpg"));
    ASSERT_TRUE(Zelbor::Testing::WriteNotAPhoto(broken));
    // Beside the photo, so in its film strip.
    ASSERT_TRUE(Zelbor::Testing::WriteHugeHeaderJpeg(home.filePath(QStringLiteral("huge-header.jpg"))));
    ASSERT_TRUE(Zelbor::Testing::WriteTruncatedJpeg(home.filePath(QStringLiteral("truncated.jpg"))));
    const QByteArray original = FileBytes(m_photo);

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto strip = [&window] { return window->findChild<FileWatcherWidget*>(); };
    const auto stripButton = [&](const char* name) {
        return strip() ? strip()->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    };
    // The file the film strip's band shows selected (empty without a band or a selection).
    const auto selectedInStrip = [&window]() -> QString {
        auto* band = window->findChild<FileWatcherView*>();
        if (!band || !band->PreviewView()->selectionModel())
            return QString();
        const QModelIndexList selected = band->PreviewView()->selectionModel()->selectedIndexes();
        if (selected.size() != 1)
            return QString();
        return QFileInfo(selected.first().data(ModelFilePreview::PathRole).toString()).fileName();
    };
    std::shared_ptr<IWorkspaceController> edited;
    // The edited photo as it was before the failed open, in every respect the user sees.
    const auto photoAsItWas = [&] {
        const auto* fallBack = window->findChild<AfterErrorOpenController*>();
        return !QApplication::activeModalWidget() && fallBack && !fallBack->NeedOpenFileAfterError() &&
               DocumentOf(*window) == edited && ShowsTheGreyedPhoto(*window) &&
               EditingOf(*window)->HasUnsavedChanges() &&
               EditEnabled(*window, QStringLiteral("Undo changes")) &&
               selectedInStrip() == QStringLiteral("photo.jpg") &&
               window->windowTitle() == QStringLiteral("Zelbor Glimmora \u2013 photo.jpg");
    };
    const auto describe = [&] {
        return "boxes " + std::to_string(scenario.boxes.size()) + ", same document " +
               std::to_string(DocumentOf(*window) == edited) + ", unsaved " +
               std::to_string(EditingOf(*window)->HasUnsavedChanges()) + ", strip \"" +
               selectedInStrip().toStdString() + "\", title \"" + window->windowTitle().toStdString() + "\"";
    };
    // The next failed open: Discard the unsaved changes, then OK on the alert.
    const auto expectFailure = [&scenario] {
        scenario.Expect(QStringLiteral("Discard"));
        scenario.Expect(QStringLiteral("OK"));
    };

    scenario.Add(
        "the photo shows upright",
        [&] {
            return DocumentOf(*window) && ShowsTheUprightPhoto(*window) &&
                   selectedInStrip() == QStringLiteral("photo.jpg");
        },
        [&] { DocumentOf(*window)->GetTirvaneDrawer()->ApplyEffectsSettings(Greying(), {}); },
        [&] { return "strip \"" + selectedInStrip().toStdString() + "\""; });
    scenario.Add(
        "the edit shows",
        [&] {
            return EditingOf(*window)->HasUnsavedChanges() && ShowsTheGreyedPhoto(*window) &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] {
            edited = DocumentOf(*window);
            expectFailure();
            scenario.ExpectDialog("QFileDialog", [broken](QDialog& dialog) {
                // Typed in the name box, as a user may: the dialog's folder view fills in its own time.
                auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(broken);
                QMetaObject::invokeMethod(&dialog, "accept");
            });
            Trigger(window->Form().actionOpen, "File > Open");
        });
    // The film strip's button that steps onto the next file, whose open fails again.
    const auto failingStep = [&](const char* button, const char* what) {
        return [&, button, what] {
            expectFailure();
            Click(stripButton(button), what);
        };
    };
    scenario.Add(
        "the broken file's alert came and went", [&] { return scenario.boxes.size() == 2 && photoAsItWas(); },
        failingStep("nextImageButton", "the film strip's Next"), describe);
    scenario.Add(
        "the next file's alert came and went", [&] { return scenario.boxes.size() == 4 && photoAsItWas(); },
        failingStep("prevImageButton", "the film strip's Previous"), describe);
    scenario.Add(
        "the previous file's alert came and went",
        [&] { return scenario.boxes.size() == 6 && photoAsItWas(); },
        [&] {
            // Undo still takes the edit back: the history is the photo's own.
            Undo(*window);
        },
        describe);
    scenario.Add(
        "the edit is undone",
        [&] {
            return DocumentOf(*window) == edited && ShowsTheUprightPhoto(*window) &&
                   EditEnabled(*window, QStringLiteral("Redo changes"));
        },
        [&] { CloseDiscarding(scenario, *window); });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 6u);
    const std::string unsaved = "<b>Would you like to save changes?</b><br>All unsaved changes will be lost.";
    ASSERT_EQ(scenario.boxes.size(), 6u);
    const char* const failed[] = {"broken.jpg", "", ""};
    for (size_t attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(scenario.boxes[2 * attempt], unsaved) << attempt;
        EXPECT_NE(scenario.boxes[2 * attempt + 1], unsaved) << attempt;
        if (*failed[attempt]) {
            EXPECT_NE(scenario.boxes[2 * attempt + 1].find(failed[attempt]), std::string::npos)
                << scenario.boxes[2 * attempt + 1];
        }
    }
    // The photo's file was not written.
    EXPECT_EQ(FileBytes(m_photo), original);
}

// The names the film strip lists, in its order; none without a strip.
QStringList StripNames(MainWindow& window)
{
    QStringList names;
    const auto* band = window.findChild<FileWatcherView*>();
    QAbstractItemModel* model = band ? band->PreviewView()->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row)
        names << QFileInfo(model->index(row, 0).data(ModelFilePreview::PathRole).toString()).fileName();
    return names;
}

// File › Save As to a new name beside the photo: the film strip shows the file just written and selects it,
// and its thumbnail of the photo opens the photo as it is on disk; saved again into another folder, the
// strip shows that folder with the file written there selected.
TEST_F(EndToEnd, TheFilmStripSelectsTheFileSavedAsAndItsThumbnailsOpenTheirFiles)
{
    const QDir home(m_home.path());
    ASSERT_TRUE(home.mkpath(QStringLiteral("elsewhere")));
    const QString savedAs = home.filePath(QStringLiteral("photo_1.jpg"));
    const QString moved = home.filePath(QStringLiteral("elsewhere/moved.jpg"));

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto listed = [&window] { return StripNames(*window); };
    const auto selected = [&window] { return StripSelection(*window); };
    const auto titled = [&](const char* name) { return Titled(*window, name); };
    const auto clickThumbnail = [&](const char* name) {
        if (!ClickThumbnail(*window, name))
            ADD_FAILURE() << "No thumbnail of " << name;
    };
    const auto saveAs = [&](const QString& path) { SaveAsThroughTheDialog(scenario, *window, path); };
    const auto describe = [&] {
        return "strip " + listed().join(QLatin1Char(',')).toStdString() + " selecting \"" +
               selected().toStdString() + "\", title \"" + window->windowTitle().toStdString() + "\"";
    };

    scenario.Add(
        "the photo shows upright",
        [&] { return DocumentOf(*window) && ShowsTheUprightPhoto(*window) && selected() == "photo.jpg"; },
        [&] { DocumentOf(*window)->GetTirvaneDrawer()->ApplyEffectsSettings(Greying(), {}); }, describe);
    scenario.Add(
        "the edit shows",
        [&] {
            return EditingOf(*window)->HasUnsavedChanges() && ShowsTheGreyedPhoto(*window) &&
                   window->Form().actionSave_as->isEnabled();
        },
        [&] { saveAs(savedAs); });
    scenario.Add(
        "saved as photo_1.jpg, which the strip selects",
        [&] {
            return !EditingOf(*window)->HasUnsavedChanges() && titled("photo_1.jpg") &&
                   listed() == QStringList{"photo.jpg", "photo_1.jpg"} && selected() == "photo_1.jpg";
        },
        [&] {
            QImageReader reader(savedAs);
            reader.setAutoTransform(true);
            const QImage written = reader.read();
            ASSERT_FALSE(written.isNull());
            EXPECT_TRUE(Grey(written.pixelColor(written.width() / 4, written.height() / 4)));
            clickThumbnail("photo.jpg");
        },
        describe);
    scenario.Add(
        "the photo's thumbnail opens the photo as it is on disk",
        [&] {
            return titled("photo.jpg") && selected() == "photo.jpg" &&
                   !EditingOf(*window)->HasUnsavedChanges() && ShowsTheUprightPhoto(*window);
        },
        [&] { clickThumbnail("photo_1.jpg"); }, describe);
    scenario.Add(
        "photo_1.jpg's thumbnail opens the greyed file",
        [&] { return titled("photo_1.jpg") && selected() == "photo_1.jpg" && ShowsTheGreyedPhoto(*window); },
        [&] { saveAs(moved); }, describe);
    scenario.Add(
        "saved into another folder, whose file the strip selects",
        [&] {
            return QFileInfo::exists(moved) && titled("moved.jpg") && listed() == QStringList{"moved.jpg"} &&
                   selected() == "moved.jpg";
        },
        [&] { CloseDiscarding(scenario, *window); }, describe);

    EXPECT_EQ(RunOnThePhoto(scenario, window), 6u);
    EXPECT_TRUE(scenario.boxes.empty()) << scenario.boxes.front();
}

// The film strip follows its folder: a photo copied into it by another program joins the strip in name
// order while the editor runs, a file saved into it under another name takes its place in that order as
// well, and a file removed from the folder leaves the strip.
TEST_F(EndToEnd, TheFilmStripListsWhatItsFolderHoldsInNameOrder)
{
    const QDir home(m_home.path());
    const QString copied = home.filePath(QStringLiteral("another.jpg"));
    const QString savedAs = home.filePath(QStringLiteral("a_first.jpg"));
    QElapsedTimer sinceEmpty;

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto listed = [&window] { return StripNames(*window); };
    const auto selected = [&window] { return StripSelection(*window); };
    const auto describe = [&] {
        return "strip " + listed().join(QLatin1Char(',')).toStdString() + " selecting \"" +
               selected().toStdString() + "\"";
    };

    scenario.Add(
        "the photo shows alone in the strip",
        [&] {
            return DocumentOf(*window) && ShowsTheUprightPhoto(*window) &&
                   listed() == QStringList{"photo.jpg"} && selected() == "photo.jpg";
        },
        [&] {
            // Another program copies a photo into the folder: the file is made empty first and written
            // a moment later, once the folder has told of it.
            QFile target(copied);
            ASSERT_TRUE(target.open(QIODevice::WriteOnly));
            target.close();
            sinceEmpty.start();
        },
        describe);
    scenario.Add(
        "the folder has told of the empty file", [&] { return sinceEmpty.elapsed() > 500; },
        [&] {
            QFile target(copied);
            ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Append));
            ASSERT_GT(target.write(FileBytes(m_photo)), 0);
        },
        describe);
    scenario.Add(
        "the copied photo joins the strip before the open one",
        [&] {
            return listed() == QStringList{"another.jpg", "photo.jpg"} && selected() == "photo.jpg";
        },
        [&] { DocumentOf(*window)->GetTirvaneDrawer()->ApplyEffectsSettings(Greying(), {}); }, describe);
    scenario.Add(
        "the edit shows",
        [&] {
            return EditingOf(*window)->HasUnsavedChanges() && ShowsTheGreyedPhoto(*window) &&
                   window->Form().actionSave_as->isEnabled();
        },
        [&] { SaveAsThroughTheDialog(scenario, *window, savedAs); }, describe);
    scenario.Add(
        "the file saved takes its place in name order, selected",
        [&] {
            return !EditingOf(*window)->HasUnsavedChanges() &&
                   listed() == QStringList{"a_first.jpg", "another.jpg", "photo.jpg"} &&
                   selected() == "a_first.jpg";
        },
        [&] { ASSERT_TRUE(QFile::remove(copied)); }, describe);
    scenario.Add(
        "the removed photo leaves the strip",
        [&] {
            return listed() == QStringList{"a_first.jpg", "photo.jpg"} && selected() == "a_first.jpg";
        },
        [&] { CloseDiscarding(scenario, *window); }, describe);

    EXPECT_EQ(RunOnThePhoto(scenario, window), 6u);
    EXPECT_TRUE(scenario.boxes.empty()) << scenario.boxes.front();
}

// A large photo opened from the film strip is read on threads: after the question about the edited
// photo, the click returns at once with the edited photo still open under a busy cursor, and the window
// answers meanwhile; a second thumbnail clicked meanwhile waits for the first open and opens next. Both
// photos open whole, upright, and the busy cursor goes.
TEST_F(EndToEnd, OpensALargePhotoFromTheFilmStripWhileTheWindowAnswers)
{
    const QDir home(m_home.path());
    ASSERT_TRUE(QuadrantPhoto::Write(home.filePath(QStringLiteral("large.jpg")), 6000, 4000));
    ASSERT_TRUE(QuadrantPhoto::Write(home.filePath(QStringLiteral("other.jpg"))));
    // The two files after the photo in the strip, which the editor loads ahead of their clicks (not the
    // large photo, which the strip wraps around to only after them).
    for (const char* name : {"quiet1.jpg", "quiet2.jpg"}) {
        QImage small(64, 48, QImage::Format_RGB32);
        small.fill(Qt::darkGray);
        ASSERT_TRUE(small.save(home.filePath(QString::fromLatin1(name)), "JPEG"));
    }
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto busy = [] {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    };
    const auto width = [&] { return DocumentOf(*window) ? DocumentOf(*window)->GetFrameInfo().width : 0u; };
    const auto describe = [&] {
        return "title \"" + window->windowTitle().toStdString() + "\", width " + std::to_string(width()) +
               ", busy " + std::to_string(busy()) + ", boxes " + std::to_string(scenario.boxes.size());
    };
    std::shared_ptr<IWorkspaceController> edited;
    // The names the window's title shows after the question, in turn.
    QStringList titles;

    scenario.Add(
        "the photo shows upright",
        [&] {
            return DocumentOf(*window) && ShowsTheUprightPhoto(*window) &&
                   window->findChild<FileWatcherView*>();
        },
        [&] { DocumentOf(*window)->GetTirvaneDrawer()->ApplyEffectsSettings(Greying(), {}); });
    scenario.Add(
        "the edit shows",
        [&] { return EditingOf(*window)->HasUnsavedChanges() && ShowsTheGreyedPhoto(*window); },
        [&] {
            edited = DocumentOf(*window);
            scenario.Expect(QStringLiteral("Discard"));
            ASSERT_TRUE(ClickThumbnail(*window, "large.jpg"));
        },
        describe);
    // Seen by the scenario's own timer: the window's event loop turns while the photo is read.
    scenario.Add(
        "the question answered, the large photo read while the edited one stays",
        [&] { return scenario.boxes.size() == 1u && busy() && DocumentOf(*window) == edited; },
        [&] {
            EXPECT_FALSE(Titled(*window, "large.jpg"));
            QObject::connect(window, &QWidget::windowTitleChanged, window, [&titles](const QString& title) {
                titles << title.section(QChar(0x2013), 1).trimmed();
            });
            ASSERT_TRUE(ClickThumbnail(*window, "other.jpg"));
        },
        describe);
    scenario.Add(
        "then the photo clicked meanwhile, unedited, without a busy cursor",
        [&] {
            return Titled(*window, "other.jpg") && width() == 3000u && !busy() &&
                   !EditingOf(*window)->HasUnsavedChanges() && ShowsTheUprightPhoto(*window);
        },
        [&] {
            EXPECT_EQ(titles, QStringList({"large.jpg", "other.jpg"}));
            QCoreApplication::exit(0);
        },
        describe);
    EXPECT_EQ(RunOnThePhoto(scenario, window), 4u);
    EXPECT_EQ(scenario.boxes.size(), 1u);
}

// A folder of photos between awkward files (no bytes, cut off, 40000 x 40000 pixels, text, a JPEG named as a
// PNG): the film strip leaves out what is no picture at all (no bytes, text), and its Next goes all the way
// round and back to the photo, its Previous too. A step onto a file that does not open shows its alert
// once and lands on the next photo in the same direction.
TEST_F(EndToEnd, TheFilmStripStepsPastFilesItCannotOpenBothWays)
{
    enum Kind
    {
        Photo,
        Empty,
        Truncated,
        HugePng,
        NotAPhoto,
        JpegNamedPng,
    };
    struct File
    {
        const char* name;
        Kind kind;
    };
    // In the strip's order; photo.jpg is the one the program opens.
    const std::vector<File> files = {
        {"a-empty.jpg", Empty},    {"b-photo.jpg", Photo},  {"c-truncated.jpg", Truncated},
        {"d-photo.jpg", Photo},    {"e-huge.png", HugePng}, {"f-photo.jpg", Photo},
        {"g-text.jpg", NotAPhoto}, {"h-photo.jpg", Photo},  {"i-jpeg.png", JpegNamedPng},
        {"photo.jpg", Photo},
    };
    const QDir home(m_home.path());
    for (const File& file : files) {
        const QString path = home.filePath(QString::fromLatin1(file.name));
        switch (file.kind) {
            case Photo:
                if (path != m_photo)
                    ASSERT_TRUE(QFile::copy(m_photo, path));
                break;
            case Empty:
                ASSERT_TRUE(Zelbor::Testing::WriteEmptyFile(path));
                break;
            case Truncated:
                ASSERT_TRUE(Zelbor::Testing::WriteTruncatedJpeg(path));
                break;
            case HugePng:
                ASSERT_TRUE(Zelbor::Testing::WriteHugeHeaderPng(path));
                break;
            case NotAPhoto:
                ASSERT_TRUE(Zelbor::Testing::WriteNotAPhoto(path));
                break;
            case JpegNamedPng:
                ASSERT_TRUE(QFile::copy(m_photo, path));
                break;
        }
    }
    const auto opens = [](const File& file) { return file.kind == Photo || file.kind == JpegNamedPng; };
    QStringList names;
    std::vector<File> listed;
    for (const File& file : files) {
        if (file.kind != Empty && file.kind != NotAPhoto) {
            listed.push_back(file);
            names << QString::fromLatin1(file.name);
        }
    }

    // Every press from the photo, round the strip and back to it: where it lands and the file whose
    // alert shows on the way (the first of the files that do not open, skipped in one go).
    struct Press
    {
        const char* button;
        QString lands;
        QString alert;
    };
    std::vector<Press> presses;
    const int count = static_cast<int>(listed.size());
    for (const int step : {1, -1}) {
        int at = count - 1;
        do {
            Press press{step > 0 ? "nextImageButton" : "prevImageButton", QString(), QString()};
            at = (at + step + count) % count;
            if (!opens(listed[at]))
                press.alert = QString::fromLatin1(listed[at].name);
            while (!opens(listed[at]))
                at = (at + step + count) % count;
            press.lands = QString::fromLatin1(listed[at].name);
            presses.push_back(press);
        } while (at != count - 1);
    }

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto button = [&window](const char* name) {
        auto* strip = window->findChild<FileWatcherWidget*>();
        return strip ? strip->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    };
    // The photo shows, named in the title and selected in the strip, with no alert and no step under way.
    const auto landedOn = [&window, &names](const QString& name) {
        const auto* fallBack = window->findChild<AfterErrorOpenController*>();
        return !QApplication::activeModalWidget() && DocumentOf(*window) && StripNames(*window) == names &&
               !EditingOf(*window)->HasUnsavedChanges() && ShowsTheUprightPhoto(*window) &&
               Titled(*window, name.toLatin1().constData()) && StripSelection(*window) == name && fallBack &&
               !fallBack->NeedOpenFileAfterError();
    };
    const auto describe = [&] {
        return "title \"" + window->windowTitle().toStdString() + "\", strip " +
               StripNames(*window).join(QLatin1Char(',')).toStdString() + " selecting \"" +
               StripSelection(*window).toStdString() + "\", boxes " + std::to_string(scenario.boxes.size());
    };
    QString at = QStringLiteral("photo.jpg");
    for (const Press& press : presses) {
        scenario.Add(("on " + at + ", " + press.button).toStdString(),
                     [&landedOn, at] { return landedOn(at); },
                     [&scenario, &button, press] {
                         if (!press.alert.isEmpty())
                             scenario.Expect(QStringLiteral("OK"));
                         Click(button(press.button), press.button);
                     },
                     describe);
        at = press.lands;
    }
    scenario.Add(
        "back on the photo", [&landedOn] { return landedOn(QStringLiteral("photo.jpg")); },
        [&] { CloseDiscarding(scenario, *window); }, describe);

    EXPECT_EQ(RunOnThePhoto(scenario, window), presses.size() + 1);
    std::vector<std::string> alerts;
    for (const Press& press : presses) {
        if (!press.alert.isEmpty())
            alerts.push_back(press.alert.toStdString());
    }
    ASSERT_EQ(scenario.boxes.size(), alerts.size());
    for (size_t i = 0; i < alerts.size(); ++i)
        EXPECT_NE(scenario.boxes[i].find(alerts[i]), std::string::npos) << scenario.boxes[i];
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor
