// The laboratory's acceptance criteria from the command line: --criterio-alta sets a new
// version of a method's criterion (an administrator's or an approver's, with --como and the
// password on standard input, and --motivo), --criterios lists those in force and
// --criterio-historial every version of one. --margen with --confianza, --regla, --lados and
// --modelo gives the criterion itself: to --criterio-alta, or to the modes that only read
// studies, which judge every study by it without a record. Without --margen those modes
// judge a study by the record's criterion for its method, when the record exists and keeps
// one (CriteriosDeLectura).
#pragma once

#include "core/calc/EquivalenciaEstudio.h"
#include "core/registro/Criterios.h"
#include "core/study/TEstudio.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>
#include <memory>
#include <optional>

class FirmasDeLectura;

class AlmacenRegistro;

class OpcionesCriterios {
public:
    void agrega(QCommandLineParser &lector) const;
    // Whether the arguments ask for one of these modes, and for more than one.
    bool pedido(const QCommandLineParser &lector) const;
    bool varios(const QCommandLineParser &lector) const;
    // Whether they give a criterion's choices (--margen and the others), and --motivo.
    bool conCriterio(const QCommandLineParser &lector) const;
    // --motivo is the record's option (OpcionesRegistro), shared with --registrar.
    bool conMotivo(const QCommandLineParser &lector) const { return lector.isSet(QStringLiteral("motivo")); }
    // The criterion the choices give, with the defaults for those not given; none when
    // --margen is not given. ErrorAplicacion with the message of the first choice not
    // understood, or of a criterion that cannot be used.
    std::optional<TCriterioEquivalencia> criterio(const QCommandLineParser &lector) const;
    // Runs the mode asked for on the record at direccion; the process's exit status: 0 done,
    // 1 refused or failed, 2 not understood.
    int ejecuta(const QCommandLineParser &lector, const QString &direccion, QTextStream &salida,
                QTextStream &errores) const;

private:
    QCommandLineOption alta_{QStringLiteral("criterio-alta"),
                             QStringLiteral("Anota una versión nueva del criterio de aceptación del método (el «Nombre"
                                            " del método» del estudio) con --margen, --motivo y --como, que es un"
                                            " administrador o un aprobador; su contraseña, en la entrada estándar."),
                             QStringLiteral("METODO")};
    QCommandLineOption criterios_{QStringLiteral("criterios"),
                                  QStringLiteral("Escribe los criterios de aceptación en vigor del registro, uno por"
                                                 " método.")};
    QCommandLineOption historial_{QStringLiteral("criterio-historial"),
                                  QStringLiteral("Escribe todas las versiones del criterio de aceptación del método, la"
                                                 " más reciente primero."),
                                  QStringLiteral("METODO")};
    QCommandLineOption margen_{QStringLiteral("margen"),
                               QStringLiteral("Margen de equivalencia en % del valor inicial (más de 0 y menos de 100):"
                                              " con --criterio-alta, el del criterio; con --informe, --json, --csv, las"
                                              " páginas PDF o --svg-grafica, juzga el estudio con ese criterio en lugar"
                                              " del que el registro tenga para su método."),
                               QStringLiteral("D")};
    QCommandLineOption confianza_{QStringLiteral("confianza"),
                                  QStringLiteral("Confianza del criterio, entre 0.5 y 1 o en % (predeterminada 0.95)."),
                                  QStringLiteral("C")};
    QCommandLineOption regla_{QStringLiteral("regla"),
                              QStringLiteral("Regla del criterio: simultanea (Dunnett, la predeterminada) o"
                                             " por-condicion (TOST)."),
                              QStringLiteral("REGLA")};
    QCommandLineOption lados_{QStringLiteral("lados"),
                              QStringLiteral("Lados del criterio: dos (la predeterminada) o perdida (solo una pérdida)."),
                              QStringLiteral("LADOS")};
    QCommandLineOption modelo_{QStringLiteral("modelo"),
                               QStringLiteral("Modelo del criterio: bloques (muestras dependientes, el predeterminado) u"
                                              " original (el del método original)."),
                               QStringLiteral("MODELO")};
};

// The criterion the modes that only read studies judge each study by: the command line's
// when it gives one; otherwise the record's for the study's method, the record in force
// opened at the first study only if it exists (these modes never create one) and its
// criteria read once. One that cannot be read is said once on the error stream, and the
// studies go out without a criterion.
class CriteriosDeLectura {
public:
    // registro: the reading modes' record, whose connection the criteria are read on.
    CriteriosDeLectura(FirmasDeLectura &registro, std::optional<TCriterioEquivalencia> deLinea, QTextStream &errores);
    ~CriteriosDeLectura();
    CriteriosDeLectura(const CriteriosDeLectura &) = delete;
    CriteriosDeLectura &operator=(const CriteriosDeLectura &) = delete;

    std::optional<TCriterioVigente> para(const TEstudio &estudio);

private:
    FirmasDeLectura &registro_;
    std::optional<TCriterioEquivalencia> deLinea_;
    QTextStream &errores_;
    std::optional<TablaCriterios> tabla_; // read at the first study
};

// A criterion's versions as the command line writes them, tab-separated under
// MensajesCriterios::Cabecera.
QStringList LineasCriterios(const QList<TCriterioRegistrado> &criterios);
