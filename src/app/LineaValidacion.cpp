/*
 * Runs the installation's validation from the command line and turns its outcome into an exit
 * status. The options go from the parser into TOpcionesValidar, and ValidaEnSalida then opens the
 * record, validates, prints, draws the PDF and adds the entry, in that order. The steps share
 * estado, which only rises, so a failure in one is kept while the later ones still run.
 */
#include "app/LineaValidacion.h"

#include "app/LineaRegistro.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Registro.h"
#include "core/comun/TextosRegistro.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/validacion/TextosValidacion.h"
#include "core/validacion/Validacion.h"
#include "app/LineaComandos.h"
#include "core/files/GuardadoSeguro.h"

#include <QCoreApplication>

void OpcionesValidacion::agrega(QCommandLineParser &lector) const { lector.addOptions({validar_, pdf_, estudios_}); }

bool OpcionesValidacion::pedido(const QCommandLineParser &lector) const { return lector.isSet(validar_); }

// With --pdf alone this is false; sueltas reports that case.
bool OpcionesValidacion::conPdf(const QCommandLineParser &lector) const
{
    return lector.isSet(validar_) && lector.isSet(pdf_);
}

bool OpcionesValidacion::sueltas(const QCommandLineParser &lector) const
{
    return !lector.isSet(validar_) && (lector.isSet(pdf_) || lector.isSet(estudios_));
}

int OpcionesValidacion::ejecuta(const QCommandLineParser &lector, const QString &registro, QTextStream &salida,
                                QTextStream &errores, const TDibujo *dibujo) const
{
    // The mode takes no files, and status 2 sets a misuse apart from the 1 of a failed validation.
    if (!lector.positionalArguments().isEmpty()) {
        errores << MensajesRegistro::SinArchivos << Qt::endl;
        return 2;
    }
    // Three strings in the order pdf, estudios, registro: a swap would still compile.
    return ValidaEnSalida({lector.value(pdf_), lector.value(estudios_), registro}, salida, errores, dibujo);
}

int ValidaEnSalida(const TOpcionesValidar &opciones, QTextStream &salida, QTextStream &errores,
                   const TDibujo *dibujo)
{
    TPedidoValidacion pedido;
    pedido.ejecutable = QCoreApplication::applicationFilePath();
    pedido.ubicacion = UbicacionDe(QCoreApplication::applicationDirPath());
    pedido.estudios = opciones.estudios;
    // The record in use, only when it exists: a validation never creates one. Its head goes
    // in the report's heading, the report's entry after it.
    std::unique_ptr<AlmacenRegistro> almacen;
    // If opening fails, estado is 1 and almacen stays null: the validation still runs, and no
    // entry is added.
    int estado = ConMensaje(errores, [&] {
        almacen = AbreRegistroEnUso(opciones.registro, Apertura::SiExiste);
        if (almacen) {
            pedido.direccionRegistro = almacen->direccion();
            pedido.registro = AnclaDe(*almacen);
            pedido.almacen = almacen.get();
        }
        return 0;
    });
    const TInformeValidacion informe = Valida(pedido);
    for (const QString &linea : informe.lineas)
        salida << linea << '\n';
    salida.flush();

    // A conforming report after a failed opening gives max(1, 0) = 1.
    estado = std::max(estado, informe.conforme ? 0 : 1);
    if (!opciones.pdf.isEmpty()) {
        estado = std::max(estado, ConMensaje(errores, [&] {
                              const QString aviso = GuardaBytes(
                                  dibujo->pdf([&](Lienzo &lienzo) { ImprimeValidacion(lienzo, informe.lineas); },
                                              TextosValidacion::TituloPdf, informe.usuario),
                                  opciones.pdf, ObjetoGuardado::Archivo);
                              // A warning is printed but leaves the status as it is; only an
                              // exception gives 1.
                              if (!aviso.isEmpty())
                                  errores << aviso << Qt::endl;
                              return 0;
                          }));
    }
    // Also reached when the report does not conform or the PDF failed, so those results are
    // recorded too. The notice goes to the error stream, which keeps standard output to the
    // report.
    estado = std::max(estado, ConMensaje(errores, [&] {
                          if (almacen) {
                              Registro registro(*almacen);
                              const TEntrada e = RegistraValidacion(registro, informe);
                              errores << MensajesValidacion::Registrada.arg(almacen->direccion()).arg(e.secuencia)
                                      << Qt::endl;
                          }
                          return 0;
                      }));
    return estado;
}
