// The texts of the record's anchoring: how an output names the record and its chain's
// head, and why a workstation refuses a record it knew otherwise (cut short, rolled back,
// rebuilt, replaced, missing), a clock that went back, and the laboratory's lock on the
// address. Beside TextosRegistro.h, so the views read them without the record.
#pragma once

#include <QString>

namespace MensajesAncla {
// %1 the identity, %2 Local or nothing.
inline const QString Identidad = QStringLiteral("Registro %1%2");
inline const QString Local = QStringLiteral(" (registro local)");
// %1 the last entry's number, %2 the first digits of its hash.
inline const QString Cabeza = QStringLiteral("última entrada: %1, huella %2");
inline const QString CabezaSuelta = QStringLiteral("Última entrada: %1, huella %2");
inline const QString Ancla = QStringLiteral("%1; %2");
// --historial's last line: the table's readers skip it as a comment.
inline const QString LineaHistorial = QStringLiteral("# %1");

// A record this workstation refuses for saving and signing. %1 the address as shown.
inline const QString Rechazo = QStringLiteral("No se guarda ni se firma en el registro %1: %2");
// %1 the identity found, %2 the one this workstation used at that address.
inline const QString CausaOtro = QStringLiteral(
    "hay el registro %1 y esta estación usaba ahí el registro %2 (se reemplazó el registro).");
// %1 the identity, %2 its last entry now, %3 and %4 the entry and hash this workstation knows.
inline const QString CausaCorto = QStringLiteral(
    "el registro %1 termina en la entrada %2 y esta estación conoce su entrada %3, huella %4 (se recortó o "
    "se volvió atrás).");
// %1 the identity, %2 the entry, %3 its hash now, %4 the hash this workstation knows.
inline const QString CausaRehecho = QStringLiteral(
    "la entrada %2 del registro %1 tiene la huella %3 y esta estación conoce la huella %4 (se rehízo el "
    "registro).");
// The SQLite file replaced while the program had it open: the next opening checks it.
inline const QString CausaArchivoCambiado = QStringLiteral(
    "su archivo se cambió por otro mientras estaba abierto; se comprobará al abrirlo de nuevo.");
// A record this workstation used is not at its address. %1 the address, %2 the identity,
// %3 and %4 the last entry and hash known.
inline const QString Falta = QStringLiteral(
    "No existe el registro %1 que usaba esta estación (registro %2, última entrada conocida %3, huella %4). "
    "No se crea otro en su lugar: para empezar un registro nuevo, «estabilidad --registro-crear».");
// --registro-crear of a record where another was used: %1 identity, %2 entry, %3 hash.
inline const QString Reemplaza = QStringLiteral("Reemplaza al registro %1 (última entrada conocida %2, huella %3).");

// The workstation's clock behind the record's last entry. %1 the address, %2 the time now,
// %3 the last entry's time.
inline const QString HoraAtras = QStringLiteral(
    "No se guarda ni se firma en el registro %1: la hora de este equipo (%2) es anterior a la de la última "
    "entrada (%3). Corrija el reloj del equipo.");
// The chain check's causes.
inline const QString CausaHoraAtras = QStringLiteral("su hora (%1) es anterior a la de la entrada anterior (%2).");
inline const QString CausaCambiosDistintos = QStringLiteral(
    "sus cambios no son los que hay entre el contenido anterior y el nuevo.");

// The laboratory's lock on the address. %1 the laboratory's address, %2 the one not used.
inline const QString DireccionIgnorada = QStringLiteral(
    "Aviso: el laboratorio fija el registro en «%1»; no se guarda ni se firma en «%2».");
} // namespace MensajesAncla
