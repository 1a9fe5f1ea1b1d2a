#include "app/ConexionRegistro.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Registro.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QLabel>

ConexionRegistro::ConexionRegistro(QLabel &panel) : panel_(panel) {}

ConexionRegistro::~ConexionRegistro() = default;

void ConexionRegistro::fijaDireccion(const QString &direccion)
{
    direccion_ = direccion;
    almacen_.reset();
}

TDireccionElegida ConexionRegistro::direccion() const
{
    return EligeDireccion(direccion_);
}

void ConexionRegistro::con(Apertura apertura, const std::function<void(Registro &)> &trabajo)
{
    try {
        if (!almacen_)
            almacen_ = AbreRegistroEnUso(direccion_, apertura);
        if (almacen_) {
            Registro registro(*almacen_);
            trabajo(registro);
        }
    } catch (const ErrorRegistro &e) {
        almacen_.reset(); // opened anew at the next use
        muestra(e.mensaje());
        throw;
    }
    // A record this workstation refuses reads, and says why it takes no save.
    muestra(almacen_ ? almacen_->rechazo() : QString());
}

void ConexionRegistro::leeSiExiste(const std::function<void(Registro &)> &lectura)
{
    try {
        // The record is only read here: one that does not exist yet is not created.
        if (!almacen_)
            almacen_ = AbreRegistroEnUso(direccion_, Apertura::SiExiste);
        if (almacen_) {
            Registro registro(*almacen_);
            lectura(registro);
        }
        muestra(almacen_ ? almacen_->rechazo() : QString());
    } catch (const ErrorAplicacion &e) {
        // The reader goes on without what it read; the status line says why.
        almacen_.reset();
        muestra(e.mensaje());
    }
}

QString ConexionRegistro::anotaEmision(const TEmision &emision)
{
    try {
        con(Apertura::CreaSiFalta, [&](Registro &registro) { registro.registraEmision(emision); });
    } catch (const ErrorRegistro &e) {
        return MensajeConPunto(e.mensaje());
    }
    return {};
}

void ConexionRegistro::cambiada()
{
    almacen_.reset();
    muestra({});
}

void ConexionRegistro::muestra(const QString &falla)
{
    fallando_ = !falla.isEmpty();
    panel_.setVisible(!falla.isEmpty());
    panel_.setToolTip(falla);
}
