// What the record stores, as fixed keys: the action of an entry, the place of a change, a
// signature's meaning, an account's roles, what an issue names, and the few fixed texts of
// its details. Keys are part of entries that are hashed, so one once released never changes
// and is never translated; a new kind is a new key. The words shown for them come from
// core/comun/TextosRegistro.h through the Palabra... functions here, and a key this program
// does not know (a later program's) is shown as it is stored.
#pragma once

#include "core/comun/Firma.h"
#include "core/registro/Entrada.h"

#include <QList>
#include <QString>
#include <optional>

enum class Accion {
    CreacionRegistro,
    Incorporacion,
    Guardado,
    // The entry was committed but the new file could not replace the old one.
    ArchivoNoReemplazado,
    Impresion,
    VistaPreviaPdf,
    Exportacion,
    // Accounts: each names the account in its details ("usuario") and is an entry of the
    // account's own content (see Cuentas.h).
    AltaUsuario,
    ContrasenaRestablecida,
    CambioContrasena,
    ContrasenaIncorrecta,
    // A right password after wrong ones: the count of wrong ones in a row starts again.
    ContrasenaCorrecta,
    BloqueoUsuario,
    DesbloqueoUsuario,
    BajaUsuario,
    VigenciaContrasenas,
    // A signature of a study's content (the entry's contenido).
    Firma,
    // The installation's validation (--validar): its result and counts in the details.
    ValidacionInstalacion,
    // A record brought to a later schema by its owner (the new version in the details).
    ActualizacionRegistro,
    // The window's record moved to another address: in the record left and the one taken,
    // both addresses and identities in the details.
    CambioDireccion,
    // A study's file found changed outside the program, taken into its lineage with the
    // changes from the state recorded last at its path and a reason: a state like a save.
    CambioExterno,
    // A password tried on an account that does not exist, or on one that is locked
    // (Cuentas): recorded like a wrong password, and refused.
    IntentoCuentaDesconocida,
    IntentoCuentaBloqueada,
    // The record's owner (the database's owner, the SQLite file's owner) unlocking an
    // account without an administrator's password, so the last administrator is never
    // locked out for good.
    DesbloqueoPorDueno,
    // A page or a document shown in the print preview on the screen.
    VistaPrevia,
    // A page or a document printed to a PDF file (the print dialog's file, the preview's
    // print button to a file, the dossier, the command line's PDF pages). Earlier entries
    // name a printed file "vista previa en PDF".
    ImpresionPdf,
    // A reviewer's signature that a study's history was read: its content, and in the
    // details the last entry of the history it covers ("hasta").
    RevisionHistorial,
    // A version of the laboratory's acceptance criterion for a method (Criterios.h).
    CriterioAceptacion,
    // The record's owner accepting the record as restored from an older copy: the heads
    // the workstations knew past that copy are given up (its reason, the head the copy
    // ends in and the heads the owner's workstation knew beyond it, in the details).
    RestauracionRegistro,
};
// The key an entry holds ("guardado"), and the action of a key.
const QString &ClaveAccion(Accion accion);
std::optional<Accion> AccionDeClave(const QString &clave);
inline bool EsAccion(const TEntrada &entrada, Accion accion) { return entrada.accion == ClaveAccion(accion); }
// The word an entry's action is shown by.
QString PalabraAccion(const QString &clave);

// The place a change names: a general-information field, or a grid cell by its column
// and row (row 0: headings, column 0: labels).
enum class Lugar { Metodo, Analista, Fecha, Condiciones, Replicaciones };
QString ClaveLugar(Lugar lugar);
QString ClaveCelda(int columna, int fila);
// The word a change's place is shown by.
QString PalabraLugar(const QString &clave);

// What an issue names: a printed page (by the print choice) or an export by its format.
// The histories' printouts, the dossier and the plot drawn as SVG too; under a criterion
// in force, its page and all four pages in one job.
enum class Emitido {
    PaginaInfoGeneral, PaginaResultados, PaginaGrafica, PaginasTodas,
    HistorialEstudio, HistorialRegistro, ExcepcionesRegistro, Expediente, GraficaSvg,
    PaginaEquivalencia, PaginasTodasConEquivalencia,
};
QString ClaveEmitido(Emitido emitido);
// An export's, by its command-line option (the export table's opcion).
QString ClaveExportacion(const QString &opcion);
// The word an issue's key is shown by.
QString PalabraEmitido(const QString &clave);

// A signature's meaning, as its entry's details hold it.
QString ClaveSignificado(Significado significado);
std::optional<Significado> SignificadoDeClave(const QString &clave);

// An account's roles, as its creation's details hold them.
enum class Rol { Analista, Revisor, Aprobador, Administrador };
QString ClaveRol(Rol rol);
std::optional<Rol> RolDeClave(const QString &clave);
// Its word (MensajesCuentas::Rol...), and the role a word names (--rol, the users dialog).
QString PalabraRol(Rol rol);
std::optional<Rol> RolDePalabra(const QString &palabra);
// The words of several, joined.
QString PalabrasRoles(const QList<Rol> &roles, const QString &separador);

// An automatic lock's cause, in the lock's details.
QString ClaveCausaBloqueo();
// A validation's result, in its entry's details.
QString ClaveResultadoValidacion(bool conforme);
