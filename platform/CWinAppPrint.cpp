// Print Setup: the layer's own dialog (resources/platform/printsetup.rc)
// over the printers Qt's print support lists, so that the script answers
// it as any dialog and it takes the layer's input on a real display.

#include "platform/CWinApp.h"

#include "platform/CDialog.h"
#include "platform/WinUser.h"
#include "platform/intern/QtHost.h"
#include "platform/intern/QtText.h"

#include <QPrinterInfo>
#include <QStringList>

#include <vector>

namespace {

constexpr UINT kIddPrintSetup = 30810;
constexpr int kIdcPrinter = 30811, kIdcPortrait = 30812, kIdcLandscape = 30813;
constexpr const char* kPdfPrinter = "PDF file";

// The system's default printer first, the others in the system's order,
// then a PDF file, which is always there.
std::vector<CString> Printers()
{
    QtHostEnsureApplication();
    std::vector<CString> printers;
    const QString fallback = QPrinterInfo::defaultPrinterName();
    if (!fallback.isEmpty())
        printers.push_back(QtTextToBytes(fallback));
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        if (name != fallback)
            printers.push_back(QtTextToBytes(name));
    printers.emplace_back(kPdfPrinter);
    return printers;
}

class CPrintSetupDlg : public CDialog {
public:
    CPrintSetupDlg(CWinApp::PrinterSettings& settings, CWnd* parent)
        : CDialog(kIddPrintSetup, parent), m_settings(settings)
    {
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        for (const CString& printer : Printers())
            SendDlgItemMessage(kIdcPrinter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(printer.GetString()));
        // A printer held but gone since gives way to the first.
        const LRESULT held = m_settings.printerName.IsEmpty()
                                 ? CB_ERR
                                 : SendDlgItemMessage(kIdcPrinter, CB_FINDSTRINGEXACT, WPARAM(-1),
                                                      reinterpret_cast<LPARAM>(m_settings.printerName.GetString()));
        SendDlgItemMessage(kIdcPrinter, CB_SETCURSEL, WPARAM(held == CB_ERR ? 0 : held));
        CheckRadioButton(kIdcPortrait, kIdcLandscape,
                         m_settings.orientation == DMORIENT_LANDSCAPE ? kIdcLandscape : kIdcPortrait);
        return TRUE;
    }

    void OnOK() override
    {
        CString printer;
        GetDlgItemText(kIdcPrinter, printer);
        m_settings.printerName = printer;
        m_settings.orientation = IsDlgButtonChecked(kIdcLandscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        CDialog::OnOK();
    }

private:
    CWinApp::PrinterSettings& m_settings;
};

} // namespace

void CWinApp::OnFilePrintSetup()
{
    PrinterSettings chosen = m_printerSettings;
    CPrintSetupDlg dialog(chosen, GetMainWnd());
    if (dialog.DoModal() != IDOK)
        return;
    chosen.held = TRUE;
    m_printerSettings = chosen;
}
