// The commands of the menu "Re&gistro" over the study window's study and the record in
// use: the study's history, the verification of a file or of the whole record, the
// record's configuration, signing, the accounts, and the dossier. It is the host of the
// record's windows and dialogs (AnfitrionRegistro), the record reached through the
// frame's one connection.
#pragma once

#include "ui/registro/AnfitrionRegistro.h"

class ConexionRegistro;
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

private:
    // AnfitrionRegistro
    Dialogos &dialogos() override;
    void ejecuta(const std::function<void()> &accion) override;
    void conRegistro(Apertura apertura, const std::function<void(Registro &)> &trabajo) override;
    TDireccionElegida direccionRegistro() const override;
    void registroCambiado() override;
    void imprimePaginas(const std::function<void(Lienzo &)> &pinta) override;
    void abreVersion(const QByteArray &contenido) override;

    VentanaPrincipal &marco_;
    ConexionRegistro &registro_;
};
