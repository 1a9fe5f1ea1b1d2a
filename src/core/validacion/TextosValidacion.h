// The validation report's texts: headings, states, messages and the result line.
#pragma once

#include <QString>

namespace TextosValidacion {
// QStringLiteral turns the accented letters into UTF-16 when compiled, so this source must stay in
// UTF-8. Being inline, each text is one object however many sources include the header.
inline const QString Titulo = QStringLiteral("VALIDACIÓN DE LA INSTALACIÓN");
inline const QString SeccionIQ = QStringLiteral("CALIFICACIÓN DE LA INSTALACIÓN (IQ)");
inline const QString SeccionOQ = QStringLiteral("CALIFICACIÓN OPERACIONAL (OQ)");
inline const QString SeccionPQ = QStringLiteral("ESTUDIOS DEL LABORATORIO (PQ)");
// The last line of every report, exactly one of the two.
inline const QString Conforme = QStringLiteral("Resultado: CONFORME");
// Holds the word CONFORME as well, so whoever looks for the result must compare the whole line: a
// search for that word alone finds both outcomes.
inline const QString NoConforme = QStringLiteral("Resultado: NO CONFORME");
// A case's state in the report; a case that differs lists each difference.
inline const QString Correcto = QStringLiteral("correcto");
// TextoEstado spells its own "correcto" for a file's state; changing the word above does not
// change that one.
inline const QString Diferencia = QStringLiteral("diferencia");
// The record check's case.
inline const QString CasoRegistro = QStringLiteral("registro");
// Four steps in the order they depend on each other: the record is verified intact before a row is
// altered, so that the detection can be put down to the alteration.
inline const QString DescripcionRegistro = QStringLiteral(
    "Registro temporal SQLite: escritura, verificación, una fila alterada y la alteración detectada");
// A case that does not run here, with the reason under it; it is no difference.
inline const QString Omitido = QStringLiteral("omitido");
// The record's controls' cases (ControlesOQ.h): name and description.
inline const QString CasoOrdenFirmas = QStringLiteral("firmas-orden");
// The chain is Realizado, Revisado, Aprobado: two rules are enough, since an approval needs a
// review, which in turn needs the first signature.
inline const QString DescripcionOrdenFirmas = QStringLiteral(
    "«Revisado por» sólo tras «Realizado por» y «Aprobado por» sólo tras «Revisado por»");
inline const QString CasoRolesFirmas = QStringLiteral("firmas-roles");
// Two separate claims: a signer's role must match the signature's meaning, and an administrator's
// account signs with none.
inline const QString DescripcionRolesFirmas = QStringLiteral(
    "cada firma sólo con el rol de su significado; un administrador no firma");
inline const QString CasoPersonasFirmas = QStringLiteral("firmas-personas");
// Stricter than the roles: one person holding all three roles still could not give the three
// signatures of one state.
inline const QString DescripcionPersonasFirmas = QStringLiteral("las firmas de un estado, cada una por una persona distinta");
inline const QString CasoFirmasAnuladas = QStringLiteral("firmas-anuladas");
// Annulled is not deleted: the signatures stop counting for the changed state but can still be
// read in the history.
inline const QString DescripcionFirmasAnuladas = QStringLiteral(
    "cambiar un estado firmado exige motivo y anula sus firmas, que quedan en el historial");
inline const QString CasoRevisionHistorial = QStringLiteral("historial-revision");
inline const QString DescripcionRevisionHistorial = QStringLiteral(
    "«Revisado por» sólo tras la revisión del historial, por quien no intervino en él");
// Case names keep to lower-case ASCII with hyphens, hence "contrasenas"; the accents and the ñ are
// left to the description.
inline const QString CasoPoliticaContrasenas = QStringLiteral("contrasenas-politica");
// Names the grounds for refusal without the minimum length or how many past passwords count, so
// changing those figures leaves this text true.
inline const QString DescripcionPoliticaContrasenas = QStringLiteral(
    "una contraseña nueva corta, con el usuario o su nombre, o una de las últimas, se rechaza");
inline const QString CasoHashContrasena = QStringLiteral("contrasenas-resumen");
// The cost is written out here, not taken from the hashing code: if the memory or the passes
// change there, this sentence must be changed by hand.
inline const QString DescripcionHashContrasena = QStringLiteral(
    "la contraseña se guarda como resumen Argon2id con el costo del programa (64 MiB, 2 pasadas) y sólo ella coincide");
inline const QString CasoBloqueo = QStringLiteral("cuentas-bloqueo");
// "Seguida" matters: the three failures are consecutive, so two wrong, one right and two wrong
// again are not the case described.
inline const QString DescripcionBloqueo = QStringLiteral(
    "la tercera contraseña incorrecta seguida bloquea la cuenta; un administrador la desbloquea");
inline const QString CasoVigencia = QStringLiteral("cuentas-vigencia");
// The 30 days are also plain text, to be kept equal to the lifetime in force. The instants are
// given to the case, so it need not wait for a real clock.
inline const QString DescripcionVigencia = QStringLiteral(
    "la contraseña vence al cumplirse su vigencia: 30 días, a las horas dadas");
inline const QString CasoProvisional = QStringLiteral("cuentas-provisional");
// Two conditions: the change comes before any signature, and the new password may not be the
// provisional one again.
inline const QString DescripcionProvisional = QStringLiteral(
    "la contraseña que pone un administrador se cambia antes de firmar, por otra distinta");
inline const QString CasoCambioExterno = QStringLiteral("cambio-externo");
inline const QString DescripcionCambioExterno = QStringLiteral(
    "un archivo registrado que se cambió fuera del programa se detecta y no se firma");
inline const QString CasoAnclaCola = QStringLiteral("ancla-cola");
// A chain that loses its last entry still links correctly from start to end, so the cut shows only
// against something remembered outside it; here, by the computer.
inline const QString DescripcionAnclaCola = QStringLiteral(
    "el equipo no guarda en un registro al que se le quitó su última entrada");
inline const QString CasoCopiaRestaurada = QStringLiteral("copia-restaurada");
// The two halves differ in age: the verified copy holds the same record, while an older one lacks
// later entries and so needs the owner's acceptance.
inline const QString DescripcionCopiaRestaurada = QStringLiteral(
    "una copia verificada devuelta a su lugar es el mismo registro; una anterior, sólo si el dueño lo acepta");
// Of the case descriptions, this one alone has a placeholder; it must be filled before printing or
// the report shows a bare %1.
inline const QString CasoDireccionBloqueada = QStringLiteral("direccion-bloqueada");
// %1: what the laboratory's settings say now.
inline const QString DescripcionDireccionBloqueada = QStringLiteral(
    "con la dirección fijada, guardar y firmar usan la del laboratorio y leer la indicada; %1");
// %1: the address the laboratory fixes.
inline const QString DireccionFijada = QStringLiteral("este equipo la tiene fijada en %1");
// Worded, like the text above, to follow the description's semicolon: lower case and no full stop.
// It has no %1, so it is used without arg.
inline const QString DireccionLibre = QStringLiteral("este equipo no la tiene fijada");
// The laboratory's PostgreSQL record's cases.
inline const QString CasoPrivilegiosPostgres = QStringLiteral("postgres-privilegios");
inline const QString DescripcionPrivilegiosPostgres = QStringLiteral(
    "los roles de los usuarios y de las cuentas sólo leen las tablas del registro");
inline const QString CasoGuardasPostgres = QStringLiteral("postgres-guardas");
// Since the server sets both user and time, a client's own clock or claimed name does not decide
// what an entry says.
inline const QString DescripcionGuardasPostgres = QStringLiteral(
    "las entradas entran sólo por las funciones del registro, que fijan usuario y hora del servidor; las guardas, activas");
inline const QString CasoFuncionesPostgres = QStringLiteral("postgres-funciones");
inline const QString DescripcionFuncionesPostgres = QStringLiteral(
    "las funciones rechazan una firma en nombre de otra cuenta (en una transacción que se deshace)");
// A reason for omitting the case, not a difference: calling the functions needs the owner's
// account, and undoing the transaction leaves no trial signature in the record.
inline const QString FuncionesSoloDueno = QStringLiteral(
    "sólo con la cuenta del dueño del registro: la prueba llama a sus funciones en una transacción que se deshace");
inline const QString FuncionesSinCuentas = QStringLiteral("el registro no tiene cuentas");
// %1: the account.
inline const QString FirmaAjenaTomada = QStringLiteral("el servidor tomó una firma en nombre de «%1» desde otra cuenta");
// %1: the server's refusal, %2: the one expected.
inline const QString FirmaAjenaRechazoOtro = QStringLiteral("el servidor la rechazó con «%1»; se esperaba «%2»");
// The PDF's title.
inline const QString TituloPdf = QStringLiteral("Validación de la instalación");
} // namespace TextosValidacion

namespace MensajesValidacion {
// CompruebaManifiesto fills both places in one arg call, so a "%2" inside the path is not taken
// for the reason. The reason is "no existe" or the system's own text.
inline const QString ManifiestoIlegible = QStringLiteral("No se puede leer el manifiesto %1: %2");
inline const QString ManifiestoMalFormado = QStringLiteral("El manifiesto %1 no se entiende en la línea %2.");
// Reached by an empty file or one of blank lines alone: without it, a check of nothing would come
// back with no file missing or modified.
inline const QString ManifiestoVacio = QStringLiteral("El manifiesto %1 no nombra ningún archivo.");
inline const QString SinManifiesto = QStringLiteral(
    "No se encontró el manifiesto de la instalación junto al programa (%1).");
// Reading and understanding fail apart: this one carries the system's reason in %2, the next has
// only the file to name.
inline const QString EsperadosIlegibles = QStringLiteral("No se pueden leer los resultados esperados %1: %2");
inline const QString EsperadosMalFormados = QStringLiteral("Los resultados esperados %1 no se entienden.");
inline const QString VeredictosIlegibles = QStringLiteral("No se puede leer %1: %2");
// The line number is given because the file is written by hand in this form: one file, an equals
// sign, then its verdicts separated by commas.
inline const QString VeredictoMalFormado = QStringLiteral("%1, línea %2: se espera «ARCHIVO = ESTABLE, INESTABLE...».");
// %1: the record as shown, %2: the entry's number.
inline const QString Registrada = QStringLiteral("Resultado de la validación añadido al registro %1 como entrada %2.");
inline const QString SinVeredictos = QStringLiteral("La carpeta %1 no tiene estudios con veredicto esperado.");
} // namespace MensajesValidacion
