/*
 * Builds the series receipt on Receipt: the resource gets its own column, caption in the page
 * header and value on each booking line, and report events go to the shared Receipt steps.
 */
#include "reports/multikvitto.h"

using Units::mm;

multikvitto::multikvitto() : Receipt("multikvitto", "Cinfo1", "Cinfo2")
{
    // The gap between the resource and fee columns less 2 mm: 150 - 102 - 2 = 46 mm.
    const double width = colFee - colResource - 2;
    Etiket161 = PageHeader().addLabel("Etiket161", {mm(colResource), mm(2), mm(width), mm(5)},
                                      "Ressource:");
    Etiket161->setBold(true);
    Lokalenavn = Detail().addTextBox("Lokalenavn", {mm(colResource), mm(0.5), mm(width), mm(5)},
                                     "Lokalenavn");
    Cinfo1 = m_footer.line1;
    Cinfo2 = m_footer.line2;
    ReportFooter().Format = [this] { Rapportfod4_Format(); };
}

void multikvitto::ActiveReport_ReportStart()
{
    startReceipt();
}

void multikvitto::Rapportfod4_Format()
{
    formatFooter();
}

void multikvitto::ActiveReport_ReportEnd()
{
    endReceipt();
}
