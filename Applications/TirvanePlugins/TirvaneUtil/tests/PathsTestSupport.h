#pragma once

// What the path and dialog tests run with: an edition of their own, and a home folder of their own so
// that the user's pictures folder lies in a temporary folder.

#include "TirvaneUtilTestEnvironment.h"

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace Zelbor {
namespace Testing {

class EditionScope
{
public:
    static constexpr const char* ORGANIZATION = "Zelbor";
    static constexpr const char* PRODUCT_ID = "glimmora";
    static constexpr const char* BASE_TITLE = "Glimmora Studio";
    static constexpr const char* APPLICATION = "GlimmoraApp";

    explicit EditionScope(int storeType = 0)
    {
        const QString path = m_folder.filePath(QStringLiteral("edition.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("GetOrganizationName=") + ORGANIZATION + "\nGetProductId=" + PRODUCT_ID +
                   "\nGetProductVersion=3.1.4\nGetApplicationBaseTitle=" + BASE_TITLE +
                   "\nGetApplicationName=" + APPLICATION + "\nGetStoreType=" + QByteArray::number(storeType) +
                   "\n");
        file.close();
        TestApplication().SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(path.toStdString())), false);
    }
    ~EditionScope() { TestApplication().SetCustomizationManager(nullptr, false); }
    EditionScope(const EditionScope&) = delete;
    EditionScope& operator=(const EditionScope&) = delete;

private:
    QTemporaryDir m_folder;
};

// HOME points to a fresh temporary folder for the life of the object.
class HomeScope
{
public:
    HomeScope() : m_previous(qgetenv("HOME"))
    {
        EXPECT_TRUE(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
    }
    ~HomeScope() { qputenv("HOME", m_previous); }
    HomeScope(const HomeScope&) = delete;
    HomeScope& operator=(const HomeScope&) = delete;

    QString Path() const { return m_home.path(); }

private:
    QByteArray m_previous;
    QTemporaryDir m_home;
};

}  // namespace Testing
}  // namespace Zelbor
