#pragma once
// Test support of the windows: a fresh data folder per test, the message-box service scripted, the
// document and window registries emptied, and a stand-in document window that records what it is asked.
#include "app/QtTestEnvironment.h"
#include "app/RecordingDocument.h"
#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "platform/ui/App.h"
#include "platform/ui/UiTextFit.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace apptest {

// Puts the program's folder and the working folder back, when it goes, as they were when it was
// made: made after the temporary folders a test points them into, it restores them before those go.
class KeepFolders {
public:
    KeepFolders() : program_(gProgramFolder), working_(QDir::currentPath()) {}
    ~KeepFolders() {
        gProgramFolder = program_;
        QDir::setCurrent(working_);
    }
    KeepFolders(const KeepFolders &) = delete;
    KeepFolders &operator=(const KeepFolders &) = delete;

private:
    QString program_, working_;
};

// A document window that remembers the calls it received.
class FakeDocument : public DocumentWindow, public RecordingDocument {
public:
    std::vector<QString> loaded;
    int moves = 0;
    bool LoadOpenFile(const QString &inFileSpec, int16_t inType, bool inUpdateFileHistory) override {
        loaded.push_back(inFileSpec + QStringLiteral("|") + QString::number(inType));
        return RecordingDocument::LoadOpenFile(inFileSpec, inType, inUpdateFileHistory);
    }
    void NotifyMDIFormMove() override {
        ++moves;
        RecordingDocument::NotifyMDIFormMove();
    }
    // Frees its slot when it unloads, as a document window does.
    void Form_Unload(int16_t &) override {
        const int slot = Tag().toInt();
        if (slot >= 0 && size_t(slot) < gDocSlots.size())
            gDocSlots[size_t(slot)].Free = -1;
    }
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        gDataFolder = dir.path() + QStringLiteral("/");
        gProgramFolder = gDataFolder;
        // A test may point the temporary folder into its own folder, which goes with the test:
        // the next test starts from the folder this one started from.
        savedTemp_ = gTempFolder;
        // The windows start browsing in the user's pictures folder: the test's folder here.
        savedHome_ = qgetenv("HOME");
        // The private temporary folder stays where the program made it (under the real cache home):
        // a home that changes with each test must not move it into a folder that is removed after
        // the test.
        savedCache_ = qgetenv("XDG_CACHE_HOME");
        if (savedCache_.isEmpty())
            qputenv("XDG_CACHE_HOME",
                    QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).toLocal8Bit());
        UsePicturesFolder(gDataFolder);
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        // A test before this one may have ended its program (a main window unloaded).
        ui::App::ResetEnd();
        ClearDocumentRegistry();
        WindowRegistry::Clear();
        WindowRegistry::setDocumentFactory([] { return std::make_unique<FakeDocument>(); });
        gSDIOnly = 0;
        gClosingAll = 0;
        gOpenMode = 0;
        gFileToOpen.clear();
        InitOpenFileFilters(false);
    }
    void TearDown() override {
        // Unload whatever a test left, newest first, then drop the documents.
        std::vector<ui::Form *> all = ui::Forms::All();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->IsLoaded())
                (*it)->Unload();
        ClearDocumentRegistry();
        WindowRegistry::Clear();
        ExpectMessagesWhole();
        ui::MsgBoxService::Reset();
        gTempFolder = savedTemp_;
        qputenv("HOME", savedHome_);
        if (savedCache_.isEmpty())
            qunsetenv("XDG_CACHE_HOME");
    }
    // Makes `folder` the user's pictures folder (as the home, holding no Pictures folder of its own).
    static void UsePicturesFolder(const QString &folder) {
        qputenv("HOME", QDir::cleanPath(folder).toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
    }
    QString ini() const { return gDataFolder + QStringLiteral("Quillora.ini"); }
    QString makeFile(const QString &name, const QByteArray &bytes = QByteArray("x")) const {
        const QString p = gDataFolder + name;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }
    QTemporaryDir dir;

private:
    // Every message and input box the test asked for shows its text whole (each text once in a
    // test program).
    static void ExpectMessagesWhole() {
        static std::set<std::pair<QString, int32_t>> measured;
        for (const ui::MsgBoxRecord &r : ui::MsgBoxService::Log()) {
            if (!measured.insert({r.prompt, r.input ? -1 : r.buttons & 0x70}).second)
                continue;
            if (const std::optional<uitest::TextMisfit> m = uitest::CutMessage(r))
                ADD_FAILURE() << "a box cuts its text (needs " << m->needed.width() << " x "
                              << m->needed.height() << ", has " << m->room.width() << " x "
                              << m->room.height() << "): " << r.prompt.toStdString();
        }
    }
    QByteArray savedHome_, savedCache_;
    QString savedTemp_;
};

} // namespace apptest
