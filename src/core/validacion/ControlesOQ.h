// The operational qualification of the record's controls: each control exercised in a
// temporary SQLite record of its own (a copy of one made with an administrator and four
// signers whose passwords are made for the run and never shown), as the program uses it:
// the order of signatures, their roles, the separation of persons, a change annulling
// signatures, the lock-out at the third wrong password and its unlock, the password's
// lifetime and a provisional password (their instants given, as a clock would), a file
// changed outside the program, the witness finding a chain cut short, a backup put back
// and an older one restored by the owner, and the laboratory's lock of the record's
// address (omitted when the laboratory fixes none). Each case's differences name the step
// and what the program did.
#pragma once

#include "core/registro/AlmacenRegistro.h"
#include "core/validacion/CalificacionOperacional.h"

#include <QStringList>

// Every case, in the report's order. Never throws: a case that cannot run differs.
QList<TCasoOQ> CompruebaControles(const QString &estudio);

// The laboratory's PostgreSQL record in use: the users' and accounts' roles hold nothing
// beyond reading its tables; its functions run as the owner with their own search path and
// its guards are on, no entry later than the server's clock (read only); and, when the
// caller is the record's owner, a signature in another account's name (of the study, one
// cell changed, taken in first) refused by the functions, in a transaction always undone
// (omitted otherwise). None for another engine.
QList<TCasoOQ> CompruebaControlesPostgres(AlmacenRegistro &almacen, const QString &estudio);

// Statements run on an SQLite record's file with its guards (the triggers refusing UPDATE
// and DELETE) dropped first: a change made behind the program's back. The first error's
// text, or empty.
QString AlteraSqlite(const QString &ruta, const QStringList &sentencias);
