// The commands of the menu "Re&gistro" over the study window's study and the record in
// use: the study's history and its review, the record's whole history, the verification
// of a file or of the whole record, the record's configuration, signing, the accounts, an
// account's own password, and the dossier. It is the host of the
// record's windows and dialogs (AnfitrionRegistro), the record reached through the
// frame's one connection.
#pragma once

#include "ui/registro/AnfitrionRegistro.h"

class ConexionRegistro;
struct TEmision;
class VentanaPrincipal;

class ComandosRegistro : private AnfitrionRegistro {
public:
    ComandosRegistro(VentanaPrincipal &marco, ConexionRegistro &registro);

    void mnuhistorialClick();
    void mnuverificarClick();
    void mnuconfregistroClick();
    void mnufirmarClick();
    void mnuusuariosClick();
    void mnucriteriosClick();
    void mnuexpedienteClick();
    void mnuhistregistroClick();
    void mnurevisarClick();
    void mnucontrasenaClick();

private:
    // AnfitrionRegistro
    Dialogos &dialogos() override;
    void ejecuta(const std::function<void()> &accion) override;
    void conRegistro(Apertura apertura, const std::function<void(Registro &)> &trabajo) override;
    TDireccionElegida direccionRegistro() const override;
    void registroCambiado() override;
    void imprimePaginas(const TImpresoRegistro &impreso, const std::function<void(Lienzo &)> &pinta) override;
    // An issue of the record's windows recorded; the record's failure told (que: "La
    // impresión"...), the issue itself stands.
    void anotaEmision(const TEmision &emision, const QString &que);
    void abreVersion(const QByteArray &contenido) override;

    VentanaPrincipal &marco_;
    ConexionRegistro &registro_;
};
