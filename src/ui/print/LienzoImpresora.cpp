// The canvas on a printer: here, beside the print service, so that the canvas's own file
// and the command line's pages need no Qt Print Support (nor the widgets it brings).
#include "ui/print/LienzoQt.h"

#include <QPrinter>

namespace {
class ImpresoraQt final : public LienzoQt::Impresora {
public:
    explicit ImpresoraQt(QPrinter &impresora) : impresora_(impresora) {}
    void aborta() override { impresora_.abort(); }
    QString archivo() const override { return impresora_.outputFileName(); }
    int resolucion() const override { return impresora_.resolution(); }

private:
    QPrinter &impresora_;
};
} // namespace

LienzoQt::LienzoQt(QPrinter &impresora)
    : dispositivo_(impresora), impresora_(std::make_unique<ImpresoraQt>(impresora)), resolucion_(Resolucion)
{
    impresora.setResolution(Resolucion);
}
