// Preloaded into the program as a user starts it (LD_PRELOAD), for the whole-process
// benchmarks: the process ends as soon as the first widget of the class named by
// ESTABILIDAD_BENCH_PINTURA (VentanaPrincipal, VentanaEstudio) has been painted once, the
// rest of that paint done, before anything the paint sets off and without tearing down.
// Qt Core only, the one library the executable loads itself: the program loads the rest.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdlib>

namespace {
class SaleEnPintura final : public QObject {
public:
    explicit SaleEnPintura(QByteArray clase) : clase_(std::move(clase)) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint && !pintada_ && objeto->isWidgetType()
            && objeto->inherits(clase_.constData())) {
            pintada_ = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QByteArray clase_;
    bool pintada_ = false;
};

void instala()
{
    const QByteArray clase = qgetenv("ESTABILIDAD_BENCH_PINTURA");
    // A mode without a window never paints: it runs as ever.
    if (!clase.isEmpty() && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(new SaleEnPintura(clase));
}

// Before main(): called by every application object's constructor.
[[maybe_unused]] const bool instalado = (qAddPreRoutine(instala), true);
} // namespace
