// The laboratory's acceptance criteria, kept in the record per method name: the margin
// around the initial value a study's conditions are judged by, with its confidence, rule,
// sides and model. A criterion is the laboratory's, not the analyst's of the day: only an
// administrator or an approver sets one, with their password (as the accounts' operations
// take it) and a reason; on PostgreSQL through the account's own login, which the server
// entitles. Each change is a new version, an entry of action "criterio de aceptación" of
// the criterion's own content (CriterioClave: a short text built from the method name), so
// a criterion's history is the entries of that content and the chain check covers it.
//
// The method name is the study's "Nombre del método" as typed, trimmed: case and accents
// tell two methods apart.
#pragma once

#include "core/calc/EquivalenciaEstudio.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Cuentas.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <optional>

// One version of a criterion, as its entry records it.
struct TCriterioRegistrado {
    TCriterioVigente vigente; // the criterion, its method and version
    QString motivo;
    QString por;      // the account that set it
    QString instante; // the entry's time (UTC, as entries hold it)
    int desplazamiento = 0;
    qint64 entrada = 0;
};

// The content a criterion's entries name, by its method name (trimmed first).
QByteArray CriterioContenido(const QString &metodo);
QString CriterioClave(const QString &metodo);
// The first bytes of every criterion's content: never a study's.
QByteArray PrefijoCriterio();

// The criterion as a save's or a signature's entry records it, under the detail key
// ClaveDetalleCriterio beside the study's own details: its method, version and choices.
inline const QString ClaveDetalleCriterio = QStringLiteral("criterio");
QJsonObject DetalleCriterio(const TCriterioVigente &vigente);
// The equivalence verdict of each condition, as a signature records it beside the
// criterion: "<heading>: EQUIVALENCIA DEMOSTRADA (±2 %)"; the reason in one line when the
// study's equivalence cannot be computed.
QStringList VeredictoEquivalenciaDe(const TEquivalenciaEstudio &equivalencia);

// Versions as the lists show them, a row each under MensajesCriterios::Cabecera: method,
// version, margin and confidence (with a point, for scripts), rule, sides and model by the
// record's keys, date and time, account, reason (quoted on one line).
QList<QStringList> FilasCriterios(const QList<TCriterioRegistrado> &criterios);

class Criterios {
public:
    explicit Criterios(AlmacenRegistro &almacen) : almacen_(almacen) {}

    // The version in force of every method's criterion, in the order they were first set.
    QList<TCriterioRegistrado> lista();
    // Every version of a method's criterion, oldest first.
    QList<TCriterioRegistrado> historial(const QString &metodo);
    // The version in force for a method name; none when the record keeps none.
    std::optional<TCriterioRegistrado> vigente(const QString &metodo);

    // A new version of the method's criterion, set by the account with the password. Refusals
    // are ErrorAplicacion with one line: a criterion that cannot be used (DefectoCriterio), no
    // method or reason, an account that is neither administrator nor approver, the same
    // criterion as in force; a wrong password as Cuentas::conContrasena records it.
    TCriterioRegistrado fija(const QString &metodo, const TCriterioEquivalencia &criterio, const QString &motivo,
                             const TCredencial &credencial);

private:
    AlmacenRegistro &almacen_;
};

// Every method's criterion in force, read once, for the modes that judge many studies.
class TablaCriterios {
public:
    TablaCriterios() = default;
    explicit TablaCriterios(const QList<TCriterioRegistrado> &criterios);
    // The criterion in force for the study's method; none when the record keeps none.
    std::optional<TCriterioVigente> de(const QString &metodo) const;
    bool vacia() const { return porMetodo_.isEmpty(); }

private:
    QHash<QString, TCriterioVigente> porMetodo_;
};
