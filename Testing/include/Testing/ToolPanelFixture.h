#pragma once

// A tool panel made by its plug-in's item for a real document (ToolPanelDocument): shown, its document
// set and its tool active; with the document's steps and the picture it shows. Users link what
// ToolPanelDocument needs and ImageQt.
#include <Testing/ToolPanelDocument.h>

#include <TirvanePluginsInt/IRudidPlugin.h>

#include <ImageQt/Images/ImageUtils.h>

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Testing {

template <class Plugin, class Panel, int toolId>
class ToolPanelFixture : public ::testing::Test
{
public:
    void Open(int width, int height) { Open(std::make_unique<ToolPanelDocument>(width, height)); }
    void Open(const QImage& photo) { Open(std::make_unique<ToolPanelDocument>(photo)); }

    void TearDown() override
    {
        m_panel.reset();
        m_plugin = nullptr;
        m_document.reset();
    }

    template <class T>
    T* Find(const char* name) const
    {
        T* child = m_panel->template findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    unsigned Steps() const { return m_document->Drawer()->GetStepCount(); }
    // The package of the current step.
    DovizIded::EffectsSettings Current() const
    {
        return m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    }
    // The document's current picture.
    QImage Picture() const
    {
        return Util::ImageUtils::FrameToImage(m_document->Drawer()->GetCurrentFrame())
            .convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<ToolPanelDocument> m_document;
    boost::intrusive_ptr<Tirvane::IRudidPlugin> m_plugin;
    std::unique_ptr<Panel> m_panel;

private:
    void Open(std::unique_ptr<ToolPanelDocument> document)
    {
        m_document = std::move(document);
        m_plugin = Plugin::Create({}, m_document->registry);
        m_panel.reset(static_cast<Panel*>(m_plugin->items.at(0).panelFactory()));
        m_panel->SetWorkspaceController(m_document->document);
        m_panel->show();
        m_panel->OnCurrentToolsChanged(toolId);
        QCoreApplication::processEvents();
    }
};

}  // namespace Testing
}  // namespace Zelbor
