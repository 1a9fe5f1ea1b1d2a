/*
 * Shows a report as read-only text that any key, or a click on the text, closes. agrega gathers
 * the lines, eventFilter turns the key or click into a delayed close, and closeEvent announces it
 * with cerrada.
 */
#include "ui/report/Uinforme.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/FuenteSistema.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QVBoxLayout>

Tfrminforme::Tfrminforme(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfrminforme"));
    // The object deletes itself once closed, so a pointer kept elsewhere must be dropped on
    // cerrada.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Informe"));
    setProperty(PropiedadContextoAyuda, ContextoAyuda::Informe);
    setFont(FuenteSistema());
    resize(640, 400);
    mminforme = new QPlainTextEdit(this);
    mminforme->setObjectName(QStringLiteral("mminforme"));
    mminforme->setReadOnly(true);
    mminforme->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mminforme->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mminforme->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(mminforme);
    mminforme->installEventFilter(this);
    // Keys reach the text widget but clicks reach its viewport, so both are watched. The scroll
    // bars are separate widgets and can be used without closing.
    mminforme->viewport()->installEventFilter(this);
}

void Tfrminforme::agrega(const QStringList &lineas)
{
    lineas_ += lineas;
    // The whole text is set again from lineas_: two lines and then three show five.
    mminforme->setPlainText(lineas_.join(QLatin1Char('\n')));
}

bool Tfrminforme::eventFilter(QObject *objeto, QEvent *evento)
{
    const bool tecla = objeto == mminforme && evento->type() == QEvent::KeyPress;
    const bool raton = objeto == mminforme->viewport() && evento->type() == QEvent::MouseButtonPress;
    if (tecla || raton) {
        // The window closes once this event is over; its sub-window frame goes with it.
        QWidget *ventana = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
        // Queued, because closing here would act on the window while its own event is still being
        // handled.
        QMetaObject::invokeMethod(ventana, &QWidget::close, Qt::QueuedConnection);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void Tfrminforme::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit cerrada();
}
