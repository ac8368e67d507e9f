#pragma once

#include "dialogs.h"
#include "programfolder.h"
#include "storedsettings.h"

#include <memory>

class ApplicationTab;
class CoversTab;
class JobCommands;
class Logos;
class PickLists;
class ReadAhead;
class RegionLookup;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class ZpmzTab;

// The program: the one place that makes its windows, in their fixed order,
// and the parts that act on them, and wires them together. Each part gets
// the widgets it works on and the windows it prints to or opens, nothing
// more. Everything lives until the program ends; the application's report
// form is made at its first print.
class Zemlar
{
public:
    Zemlar(const ProgramFolder& folder, Dialogs& dialogs);
    ~Zemlar();
    Zemlar(const Zemlar&) = delete;
    Zemlar& operator=(const Zemlar&) = delete;

    TForm1& form1() { return *m_form1; }
    TForm2& form2() { return *m_form2; }
    TForm3& form3() { return *m_form3; }
    TForm4& form4() { return *m_form4; }
    TForm5& form5();
    TForm6& form6() { return *m_form6; }
    TForm7& form7() { return *m_form7; }
    TForm8& form8() { return *m_form8; }

    RegionLookup& regionLookup() { return *m_regionLookup; }
    PickLists& pickLists() { return *m_pickLists; }
    Logos& logos() { return *m_logos; }
    ZpmzTab& zpmzTab() { return *m_zpmzTab; }
    CoversTab& coversTab() { return *m_coversTab; }
    ApplicationTab& applicationTab() { return *m_applicationTab; }
    JobCommands& jobs() { return *m_jobs; }

    // A job file named on the command line or handed over by a second start:
    // the main window comes to the front and opens it as "Otevřít" does.
    void openFromOutside(const QString& path);
    // The main window to the front, as a later start without a job asks.
    void comeForward();

    // What the start reads on the second core, until the start is over.
    ReadAhead* readAhead() { return m_readAhead.get(); }

private:
    // The main window's own parts, which its creation loads: the field
    // rules, the region lists, the pick lists and the logos.
    void makeMainWindowParts();
    // The tabs' commands, the job commands and the buttons that open other
    // windows, once every window exists.
    void wireCommands();

    ProgramFolder m_folder;
    Dialogs& m_dialogs;
    // zr.ini as the start found it, read once for every window.
    StoredSettings m_settings;
    std::unique_ptr<ReadAhead> m_readAhead;

    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm3> m_form3;
    std::unique_ptr<TForm4> m_form4;
    std::unique_ptr<TForm5> m_form5;
    TForm6* m_form6 = nullptr; // a dialog of the main window, which owns it
    TForm7* m_form7 = nullptr; // likewise
    std::unique_ptr<TForm8> m_form8;

    // Each owned by the main window.
    RegionLookup* m_regionLookup = nullptr;
    PickLists* m_pickLists = nullptr;
    Logos* m_logos = nullptr;
    ZpmzTab* m_zpmzTab = nullptr;
    CoversTab* m_coversTab = nullptr;
    ApplicationTab* m_applicationTab = nullptr;
    JobCommands* m_jobs = nullptr;
};
