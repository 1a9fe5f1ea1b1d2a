// A failure of the record's engine as the program says it: one Spanish line, the cause in
// the program's words, then the engine's own text (when it adds something) on the same
// line. libpq writes two to four lines of English; SQLite one; neither reaches the user
// as it is.
#pragma once

#include <QSqlError>
#include <QString>

// The cause of a PostgreSQL failure. segundos: the time limit the program sets, for the
// causes that name it; sinRespuesta: the client's own limit cut the connection off. A
// refusal by the record's functions (SQLSTATE class "EA") is their reason alone.
QString CausaPostgres(const QSqlError &error, int segundos, bool sinRespuesta);
// The same from libpq's text alone (a connection that could not open).
QString CausaPostgres(const QString &texto, int segundos);

// The cause of an SQLite failure, by its result code: a damaged file says what to do.
QString CausaSqlite(const QSqlError &error);

// Several lines of an engine's text as one, blanks collapsed.
QString EnUnaLinea(const QString &texto);
