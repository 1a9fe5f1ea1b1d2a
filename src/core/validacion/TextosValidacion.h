// The validation report's texts: headings, states, messages and the result line.
#pragma once

#include <QString>

namespace TextosValidacion {
inline const QString Titulo = QStringLiteral("VALIDACIÓN DE LA INSTALACIÓN");
inline const QString SeccionIQ = QStringLiteral("CALIFICACIÓN DE LA INSTALACIÓN (IQ)");
inline const QString SeccionOQ = QStringLiteral("CALIFICACIÓN OPERACIONAL (OQ)");
inline const QString SeccionPQ = QStringLiteral("ESTUDIOS DEL LABORATORIO (PQ)");
// The last line of every report, exactly one of the two.
inline const QString Conforme = QStringLiteral("Resultado: CONFORME");
inline const QString NoConforme = QStringLiteral("Resultado: NO CONFORME");
// A case's state in the report; a case that differs lists each difference.
inline const QString Correcto = QStringLiteral("correcto");
inline const QString Diferencia = QStringLiteral("diferencia");
// The record check's case.
inline const QString CasoRegistro = QStringLiteral("registro");
inline const QString DescripcionRegistro = QStringLiteral(
    "Registro temporal SQLite: escritura, verificación, una fila alterada y la alteración detectada");
// The PDF's title.
inline const QString TituloPdf = QStringLiteral("Validación de la instalación");
} // namespace TextosValidacion

namespace MensajesValidacion {
inline const QString ManifiestoIlegible = QStringLiteral("No se puede leer el manifiesto %1: %2");
inline const QString ManifiestoMalFormado = QStringLiteral("El manifiesto %1 no se entiende en la línea %2.");
inline const QString ManifiestoVacio = QStringLiteral("El manifiesto %1 no nombra ningún archivo.");
inline const QString SinManifiesto = QStringLiteral(
    "No se encontró el manifiesto de la instalación junto al programa (%1).");
inline const QString EsperadosIlegibles = QStringLiteral("No se pueden leer los resultados esperados %1: %2");
inline const QString EsperadosMalFormados = QStringLiteral("Los resultados esperados %1 no se entienden.");
inline const QString VeredictosIlegibles = QStringLiteral("No se puede leer %1: %2");
inline const QString VeredictoMalFormado = QStringLiteral("%1, línea %2: se espera «ARCHIVO = ESTABLE, INESTABLE...».");
// %1: the record as shown, %2: the entry's number.
inline const QString Registrada = QStringLiteral("Resultado de la validación añadido al registro %1 como entrada %2.");
inline const QString SinVeredictos = QStringLiteral("La carpeta %1 no tiene estudios con veredicto esperado.");
} // namespace MensajesValidacion
