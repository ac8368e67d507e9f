/*
 * Fills one ApplicationInputs with fixed Czech sample values, so report tests render the same
 * fully filled application every time.
 */
#include "applicationsample.h"

ApplicationInputs sampleApplicationInputs()
{
    ApplicationInputs in;
    in.ComboBox4 = QStringLiteral("Jihočeský kraj");
    in.Editkp = QStringLiteral("České Budějovice");
    in.Editcgp = QStringLiteral("320-857/2007");
    in.Comboku = QStringLiteral("Munice");

    // Fields without a suffix hold the first person's details, and those ending in 2 hold the
    // second person's.
    in.Editprijmeni = QStringLiteral("Novák");
    in.Editjmeno = QStringLiteral("Jan");
    in.Edittitulpred = QStringLiteral("Ing.");
    in.Edittitulza = QStringLiteral("Ph.D.");
    in.Editnarozeni = QStringLiteral("12.4.1965");
    in.Editulice = QStringLiteral("Lannova");
    in.Editcpce = QStringLiteral("1123");
    in.Editorient = QStringLiteral("14a");
    in.Editcastobce = QStringLiteral("České Budějovice 3");
    in.Editobec = QStringLiteral("České Budějovice");
    in.editpsc = QStringLiteral("370 01");
    in.Editposta = QStringLiteral("Č. Budějovice 1");
    in.Editcislo = QStringLiteral("2456/98");
    in.Editkontakt = QStringLiteral("tel. 602 123 456");

    in.Editprijmeni2 = QStringLiteral("Dvořáková");
    in.Editjmeno2 = QStringLiteral("Marie");
    in.Edittitulpred2 = QStringLiteral("Bc.");
    in.Edittitulza2 = QStringLiteral("DiS.");
    in.Editnarozeni2 = QStringLiteral("3.9.1978");
    in.Editulice2 = QStringLiteral("Žižkova");
    in.Editcpce2 = QStringLiteral("45");
    in.Editorient2 = QStringLiteral("7");
    in.Editcastobce2 = QStringLiteral("Hluboká");
    in.Editobec2 = QStringLiteral("Hluboká nad Vltavou");
    in.editpsc2 = QStringLiteral("373 41");
    in.Editposta2 = QStringLiteral("Hluboká n. Vlt.");

    // Only the ticked checkboxes are set here; the others keep the defaults of ApplicationInputs.
    in.Editdatum = QStringLiteral("14.3.2007");
    in.Edit1 = QStringLiteral("elektronicky podepsáno");
    in.ComboBox3 = QStringLiteral("2");
    in.CheckBox7 = true;
    in.CheckBox6 = true;
    in.CheckBox9 = true;
    in.Editkolek = QStringLiteral("1000");
    in.Editpoplatek = QStringLiteral("§ 8 zák. 634/2004 Sb.");
    in.CheckBox11 = true;
    in.Editdatum2 = QStringLiteral("21.3.2007");
    // This repeats the first person's Edittitulpred, Editjmeno and Editprijmeni joined by spaces.
    in.Editjmenoaprijmeni = QStringLiteral("Ing. Jan Novák");
    return in;
}
