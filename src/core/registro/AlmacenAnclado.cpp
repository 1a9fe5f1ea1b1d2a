/*
 * Wraps an engine's store and keeps a workstation's witness in step with it. The constructor
 * compares the two once and leaves the outcome in rechazo_, which the appending routes test before
 * they reach the inner store, while reads pass straight through. The last entry of an append, or
 * of a chain verified whole, goes through anota, which holds it in pendiente_ until escribeAnotada
 * hands it to the witness.
 */
#include "core/registro/AlmacenAnclado.h"
#include "core/comun/TextosAncla.h"

#include <QDateTime>

AlmacenAnclado::AlmacenAnclado(std::unique_ptr<AlmacenRegistro> interno, const TDireccionRegistro &direccion,
                               std::unique_ptr<Testigo> testigo)
    : interno_(std::move(interno)), direccion_(direccion), testigo_(std::move(testigo))
{
    identidad_ = AnclaDe(*interno_).identidad;
    qint64 restauracion = 0;
    rechazo_ = CompruebaAncla(*interno_, direccion_, *testigo_, &restauracion);
    // A head lost by a restoration is given up for the restored chain's, once.
    if (rechazo_.isEmpty() && restauracion > 0)
        if (const std::optional<TEntrada> ultima = interno_->ultimaEntrada())
            testigo_->reancla(LugarDe(direccion_), identidad_, {ultima->secuencia, ultima->huella, restauracion});
}

AlmacenAnclado::~AlmacenAnclado()
{
    try {
        escribeAnotada();
    } catch (...) {
        // The witness lags one run of saves behind: weaker, never wrong.
    }
}

QList<TEntrada> AlmacenAnclado::anexa(const QList<TEntradaNueva> &nuevas)
{
    if (nuevas.isEmpty())
        return {};
    return anexaSegun([&](const QString &) { return nuevas; });
}

QList<TEntrada> AlmacenAnclado::anexaSegun(const Decision &decide)
{
    // Tested before the inner store is called, so a refused record takes no lock and decide never
    // runs.
    if (!rechazo_.isEmpty())
        throw ErrorRegistro(rechazo_);
    const QList<TEntrada> anexadas = interno_->anexaSegun([&](const QString &instante) {
        // Under the lock: the last entry cannot change before these are in.
        if (interno_->esLocal())
            if (const std::optional<TEntrada> ultima = interno_->ultimaEntrada()) {
                // Both times are compared as instants and strictly, so an entry in the same
                // millisecond passes; a time that does not parse skips the comparison.
                const QDateTime ahora = QDateTime::fromString(instante, Qt::ISODateWithMs);
                const QDateTime antes = QDateTime::fromString(ultima->instante, Qt::ISODateWithMs);
                if (ahora.isValid() && antes.isValid() && ahora < antes)
                    throw ErrorRegistro(MensajesAncla::HoraAtras.arg(
                        direccion(), FechaHoraLocal(instante, ahora.toLocalTime().offsetFromUtc()),
                        FechaHoraLocal(ultima->instante, ultima->desplazamiento)));
            }
        return decide(instante);
    });
    // decide may yield no entries, and back() of an empty list is undefined.
    if (!anexadas.isEmpty())
        anota(anexadas.back());
    return anexadas;
}

QList<TEntrada> AlmacenAnclado::anexaPropias(const Decision &decide)
{
    if (!rechazo_.isEmpty())
        throw ErrorRegistro(rechazo_);
    const QList<TEntrada> anexadas = interno_->anexaPropias(decide);
    if (!anexadas.isEmpty())
        anota(anexadas.back());
    return anexadas;
}

std::unique_ptr<AlmacenRegistro> AlmacenAnclado::comoCuenta(const QString &login, const QString &contrasena)
{
    if (!rechazo_.isEmpty())
        throw ErrorRegistro(rechazo_);
    // The signer's connection gets its own wrapper and witness, so the record is checked again for
    // it.
    return std::make_unique<AlmacenAnclado>(interno_->cuentasEnServidor()->comoCuenta(login, contrasena), direccion_,
                                            TestigoDeLaEstacion());
}

QString AlmacenAnclado::verificador(const QString &login, const QString &contrasena)
{
    return interno_->cuentasEnServidor()->verificador(login, contrasena);
}

void AlmacenAnclado::cadenaVerificada(const TEntrada &cabeza)
{
    // A record this workstation refuses is never taken as the one it knew.
    if (rechazo_.isEmpty())
        anota(cabeza);
}

void AlmacenAnclado::anota(const TEntrada &cabeza)
{
    if (identidad_.isEmpty())
        return;
    pendiente_ = TCabezaConocida{cabeza.secuencia, cabeza.huella, 0};
    // The timer is invalid until the first write, so the first head goes out at once; one arriving
    // 400 ms later only replaces pendiente_ and waits for a later call or the destructor.
    if (!escrita_.isValid() || escrita_.hasExpired(1000))
        escribeAnotada();
}

void AlmacenAnclado::escribeAnotada()
{
    if (!pendiente_)
        return;
    testigo_->anota(LugarDe(direccion_), identidad_, *pendiente_);
    // Cleared only after the witness took the head: if that call throws, pendiente_ stays for the
    // next try.
    pendiente_.reset();
    escrita_.start();
}
