// Copies of the record and what a restoration from one means. An SQLite record copies
// itself into a new file while others save (SQLite's online backup, read in one view); the
// copy is verified whole and its head compared with the record's at that moment before it
// takes its name. A PostgreSQL record is copied by pg_dump, which reads one snapshot too.
// A copy put back at the record's address is the same record: its identity and chain hold
// the head the workstations knew, so they take it as they left it. An older copy put back
// is a rollback: the heads they knew past it are gone, and they refuse it until the
// record's owner accepts the loss with a reason (RegistraRestauracion), an entry
// "restauración del registro"; a workstation that knew a head the record lost then takes
// the record again once, its witness moved to the restored chain (Anclaje.h).
#pragma once

#include "core/registro/AlmacenRegistro.h"

struct TCopiaRegistro {
    qint64 entradas = 0;  // the copy's entries, all verified
    TAnclaRegistro ancla; // the copy's identity and head: the record's when it was copied
};

// A verified copy of the record at destino, a new file; ErrorAplicacion with one line
// otherwise, and nothing left at destino. The head copied is kept as verified by the
// record's witness, so the copy put back is taken as the same record.
TCopiaRegistro CopiaRegistro(AlmacenRegistro &almacen, const QString &destino);

// The command that copies the PostgreSQL record at the address into the file, quoted for
// the shell.
QString OrdenPgDump(const TDireccionRegistro &direccion, const QString &destino);

struct TRestauracion {
    TEntrada entrada;                   // the restoration's entry
    TCabezaConocida desde;              // the head the restored copy ends in
    QList<TCabezaConocida> abandonadas; // heads this workstation knew that the record lost
};

// The record's owner accepting the record at the address as restored from an older copy:
// the chain verified whole, then the entry with the reason, written as the owner's own
// row, and the witness moved to it. ErrorAplicacion when the caller is not the record's
// owner, the reason is empty or not one line, or the chain is not intact.
TRestauracion RegistraRestauracion(const TDireccionRegistro &direccion, const QString &motivo, Testigo &testigo);
