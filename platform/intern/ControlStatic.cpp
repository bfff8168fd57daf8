#include "platform/intern/Controls.h"

#include "platform/intern/GdiInternal.h"
#include "platform/intern/QtText.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

namespace controls {

namespace {

struct StaticData : wincore::ControlData {
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;   ///< SS_BITMAP's image, not owned
};

// The text as shown: '&' marks the next letter, "&&" is one ampersand.
QString Shown(const wincore::Window& w)
{
    QString t = QtTextFromBytes(w.text);
    if (w.style & SS_NOPREFIX)
        return t;
    QString out;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == '&' && i + 1 < t.size()) {
            ++i;
            out += t[i];
        } else if (t[i] != '&') {
            out += t[i];
        }
    }
    return out;
}

class StaticPresenter : public wincore::Presenter {
public:
    explicit StaticPresenter(wincore::Window& w)
    {
        UINT kind = w.style & SS_TYPEMASK;
        if (kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME) {
            auto* f = new QFrame;
            f->setFrameShape(kind <= SS_WHITERECT ? QFrame::Panel : QFrame::Box);
            m_widget = f;
        } else if (kind == SS_ETCHEDHORZ || kind == SS_ETCHEDVERT || kind == SS_ETCHEDFRAME) {
            auto* f = new QFrame;
            f->setFrameShape(kind == SS_ETCHEDHORZ ? QFrame::HLine : kind == SS_ETCHEDVERT ? QFrame::VLine : QFrame::Box);
            f->setFrameShadow(QFrame::Sunken);
            m_widget = f;
        } else {
            m_label = new QLabel;
            m_widget = m_label;
        }
        Adopt(w, m_widget);
        Sync(w);
    }

    void Sync(wincore::Window& w) override
    {
        if (!m_widget)
            return;
        m_widget->setGeometry(QRect(QPoint(0, 0), w.rect.size()));
        m_widget->setEnabled(!(w.style & WS_DISABLED));
        if (m_label && (w.style & SS_TYPEMASK) == SS_BITMAP) {
            // The bitmap at the top left, as its pixels stand.
            auto* d = w.data ? w.Data<StaticData>() : nullptr;
            const gdi::Bitmap* image = d ? gdi::FindAs<gdi::Bitmap>(d->bitmap, OBJ_BITMAP) : nullptr;
            if (image)
                m_label->setPixmap(QPixmap::fromImage(image->image));
            else
                m_label->clear();
            m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        } else if (m_label) {
            UINT kind = w.style & SS_TYPEMASK;
            m_label->setText(Shown(w));
            m_label->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
            Qt::Alignment a = kind == SS_CENTER ? Qt::AlignHCenter : kind == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
            m_label->setAlignment(a | ((w.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
        }
    }

private:
    QPointer<QWidget> m_widget;
    QPointer<QLabel> m_label;
};

} // namespace

wincore::Presenter* PresentStatic(wincore::Window& w)
{
    return new StaticPresenter(w);
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    wincore::Window* w = wincore::Find(hwnd);
    if (!w)
        return 0;
    if (!w->data && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    auto* d = w->Data<StaticData>();
    switch (message) {
    case WM_NCCREATE:
        w->data = std::make_unique<StaticData>();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        return (w->style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (w->style & SS_NOTIFY)
            wincore::Notify(*w, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (w->style & SS_NOTIFY)
            wincore::Notify(*w, STN_DBLCLK);
        return 0;
    case STM_SETICON: {
        HICON old = d->icon;
        d->icon = reinterpret_cast<HICON>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(d->icon);
    case STM_SETIMAGE: {
        if (wParam == IMAGE_ICON) {
            HICON old = d->icon;
            d->icon = reinterpret_cast<HICON>(lParam);
            return reinterpret_cast<LRESULT>(old);
        }
        if (wParam != IMAGE_BITMAP)
            return 0;
        HBITMAP old = d->bitmap;
        d->bitmap = reinterpret_cast<HBITMAP>(lParam);
        wincore::Present(*w);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
        return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(d->icon)
                                    : wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(d->bitmap) : 0;
    case WM_ENABLE:
        wincore::Present(*w);
        return 0;
    case WM_PAINT: {
        AskColours(*w, WM_CTLCOLORSTATIC);
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace controls
