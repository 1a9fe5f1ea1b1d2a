// Accounts, signatures, the review of a study's history and the dossier from the command
// line: --firmar, --revisar-historial, --usuario-alta
// and the other account operations an administrator needs (--usuario-bloquear,
// --usuario-desbloquear, --usuario-contrasena, --usuario-baja, --vigencia-contrasenas),
// the list of accounts (--usuarios) and --expediente. Passwords come from standard input
// one a line, asked for without echo on a terminal; never from arguments or the
// environment. Also the signatures the modes that only read studies show.
#pragma once

#include "core/comun/Firma.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>
#include <memory>

class AlmacenRegistro;
struct TDibujo;
struct TEmision;

class OpcionesFirmas {
public:
    void agrega(QCommandLineParser &lector) const;
    // Whether the arguments ask for one of these modes, and for more than one.
    bool pedido(const QCommandLineParser &lector) const;
    bool varios(const QCommandLineParser &lector) const;
    // --expediente, which draws pages and so needs a QGuiApplication.
    bool expediente(const QCommandLineParser &lector) const { return lector.isSet(expediente_); }
    // Runs the mode asked for on the record at direccion (--registro's, or empty); the
    // process's exit status: 0 done, 1 refused or failed, 2 not understood. --expediente
    // draws with dibujo, which it then needs.
    int ejecuta(const QCommandLineParser &lector, const QString &direccion, QTextStream &salida,
                QTextStream &errores, const TDibujo *dibujo = nullptr) const;

private:
    QCommandLineOption firmar_{QStringLiteral("firmar"),
                               QStringLiteral("Firma el estudio con --usuario y --significado; la contraseña, en la"
                                              " entrada estándar (y, si hay que cambiarla, la nueva en la línea"
                                              " siguiente).")};
    QCommandLineOption revisar_{QStringLiteral("revisar-historial"),
                                QStringLiteral("Firma «historial revisado» del estudio con --usuario, hasta la última"
                                               " entrada de su historial (que conviene leer antes con --historial); la"
                                               " contraseña, en la entrada estándar. No lo revisa quien guardó,"
                                               " incorporó o firmó algo de ese historial.")};
    QCommandLineOption usuario_{QStringLiteral("usuario"),
                                QStringLiteral("Cuenta que firma o revisa (con --firmar o --revisar-historial); con"
                                               " --historial-registro, solo las entradas de ese usuario o de esa cuenta."),
                                QStringLiteral("ID")};
    QCommandLineOption significado_{QStringLiteral("significado"),
                                    QStringLiteral("Significado de la firma: realizado, revisado o aprobado."),
                                    QStringLiteral("SIGNIFICADO")};
    QCommandLineOption alta_{QStringLiteral("usuario-alta"),
                             QStringLiteral("Crea la cuenta ID con --nombre y --rol; la primera del registro es de"
                                            " administrador y no lleva --como. Contraseñas en la entrada estándar:"
                                            " la del administrador y luego la de la cuenta nueva."),
                             QStringLiteral("ID")};
    QCommandLineOption nombre_{QStringLiteral("nombre"), QStringLiteral("Nombre impreso de la cuenta nueva."),
                               QStringLiteral("NOMBRE")};
    QCommandLineOption rol_{QStringLiteral("rol"),
                            QStringLiteral("Roles de la cuenta nueva, separados por comas: analista, revisor,"
                                           " aprobador o administrador (solo)."),
                            QStringLiteral("ROL[,ROL...]")};
    QCommandLineOption como_{QStringLiteral("como"),
                             QStringLiteral("Administrador que hace la operación (con --criterio-alta, también un"
                                            " aprobador); su contraseña va primero en la entrada estándar."),
                             QStringLiteral("ADMIN")};
    QCommandLineOption bloquear_{QStringLiteral("usuario-bloquear"), QStringLiteral("Bloquea la cuenta (con --como)."),
                                 QStringLiteral("ID")};
    QCommandLineOption desbloquear_{QStringLiteral("usuario-desbloquear"),
                                    QStringLiteral("Desbloquea la cuenta (con --como); sin --como, el dueño del"
                                                   " registro desbloquea una cuenta de administrador."),
                                    QStringLiteral("ID")};
    QCommandLineOption contrasena_{QStringLiteral("usuario-contrasena"),
                                   QStringLiteral("Con --como, restablece la contraseña de la cuenta (se cambia antes"
                                                  " de su próxima firma); sin él, la cuenta cambia la suya: la actual"
                                                  " y luego la nueva."),
                                   QStringLiteral("ID")};
    QCommandLineOption baja_{QStringLiteral("usuario-baja"),
                             QStringLiteral("Da de baja la cuenta para siempre (con --como); su identificador no se"
                                            " vuelve a usar."),
                             QStringLiteral("ID")};
    QCommandLineOption vigencia_{QStringLiteral("vigencia-contrasenas"),
                                 QStringLiteral("Días que vale una contraseña, 0 para que no venza (con --como)."),
                                 QStringLiteral("DIAS")};
    QCommandLineOption usuarios_{QStringLiteral("usuarios"),
                                 QStringLiteral("Escribe las cuentas del registro: identificador, nombre, roles y"
                                                " estado.")};
    QCommandLineOption expediente_{QStringLiteral("expediente"),
                                   QStringLiteral("Escribe el expediente del estudio en el archivo PDF: páginas,"
                                                  " gráfica, detalle, firmas e historial."),
                                   QStringLiteral("PDF")};
};

// The record as the modes that only read studies use it (the report, the pages, the plot,
// the exports): the signatures they show, and the issue of a study the record holds. The
// record in force is opened at the first study and only if it exists (these modes never
// create one); one that cannot be read is said once on the error stream, and the studies
// go out without signatures.
class FirmasDeLectura {
public:
    FirmasDeLectura(const QString &direccion, QTextStream &errores);
    ~FirmasDeLectura();
    FirmasDeLectura(const FirmasDeLectura &) = delete;
    FirmasDeLectura &operator=(const FirmasDeLectura &) = delete;

    // The signatures of the study file's bytes, at that file (a copy shows its state's).
    TFirmasEstudio de(const QByteArray &contenido, const QString &ruta = {});
    // The record in force, opened at the first need and shared with the criteria read
    // (CriteriosDeLectura): one connection per process. Null when there is none or it
    // failed; then fallo() says why, once said on the error stream.
    AlmacenRegistro *almacen();
    const QString &fallo() const { return fallo_; }
    // The record opened already by the caller, taken as this one's.
    AlmacenRegistro &adopta(std::unique_ptr<AlmacenRegistro> abierto);
    // The issue of the study in contenido recorded when the record holds it as a state (in
    // force or earlier); nothing for one it does not hold. Under the laboratory's lock the
    // issue goes to the laboratory's record, not to another one read. A record that
    // refuses it is said once (que: "La impresión en PDF"...); the output stands.
    void anotaEmision(const QByteArray &contenido, TEmision emision, const QString &que);

private:
    // The record issues are written to: the one read, or the laboratory's under its lock.
    AlmacenRegistro *deEmisiones(const QString &que);

    QString direccion_;
    QTextStream &errores_;
    bool abierto_ = false;
    bool emisionAvisada_ = false;
    std::unique_ptr<AlmacenRegistro> almacen_;
    QString fallo_;
    bool abiertoEmisiones_ = false;
    std::unique_ptr<AlmacenRegistro> emisiones_;
};
