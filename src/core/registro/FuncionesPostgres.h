// What the PostgreSQL record's owner puts on the server so that the server, not the
// workstation, decides who may write what. The users' role holds no write privilege on
// any table; every entry goes in through one function, estabilidad.anexa(jsonb), which
// runs as the owner (SECURITY DEFINER, fixed search_path, every name qualified), takes the
// user from session_user and the time from the server's clock, numbers and chains the
// entry, computes its canonical form and hash on the server (the bytes FormaCanonica
// writes), keeps a content only with the entry that brings it, and refuses an entry the
// calling login is not entitled to:
//   - a signature, a review of a study's history, one's own password change or a
//     "contraseña correcta": only from the account's own login, an active, unlocked account
//     (signatures and reviews: holding the role, its password not waiting to be replaced,
//     the signing rules kept within the study the signature names, "Revisado por" and
//     "Aprobado por" after a review that reaches the state's last change, a reviewer who
//     took no part in the history);
//   - creating, locking, unlocking, resetting, deactivating accounts and the passwords'
//     lifetime: only from the login of an active administrator account; creating an
//     account makes its login (or adopts a plain one), a reset sets the login's password,
//     both from a SCRAM verifier, never a clear password;
//   - a version of an acceptance criterion: only from the login of an active administrator
//     or approver account, naming itself, well formed, the next version of its method's;
//   - saves, incorporations, changes made outside the program (with their reason),
//     issues, validations, wrong passwords, attempts on an ID no account has or on a
//     locked account, the automatic lock after three wrong passwords, and a change of the
//     record's address (its user the session's): any member;
//   - unlocking a locked account without an administrator: the record's owner alone;
//   - the record's creation and upgrades: the owner alone, who writes those rows itself.
// A refusal is an exception with SQLSTATE class "EA" and one Spanish line.
#pragma once

#include <QStringList>

// The role every account's login is also given, so the server's pg_hba.conf can ask
// their password ("+estabilidad_cuentas").
inline const QString RolCuentas = QStringLiteral("estabilidad_cuentas");

// The statements that put the functions and the privileges of the current schema in place
// (replacing an earlier schema's), run by the owner in the transaction that creates or
// upgrades the record.
QStringList DefinicionesFunciones(qint64 cerrojo, const QString &rolUsuarios);

// The SQLSTATE class of the functions' refusals.
inline const QString ClaseRechazo = QStringLiteral("EA");
