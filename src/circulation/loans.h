#pragma once
// The loan and the return of a document at the desk, and the row routines they share with
// the reservations and the status screens.
//
// Both work on the current document NoLivreCourant; the loan goes to the member the desk
// shows (NoAdherentOuvert), the return to the document's borrower. Questions and checks
// come first; every row then changes in one transaction, and the desk's lines change only
// after its commit.

#include <QDateTime>
#include <QString>

#include "platform/db/recordset.h"

namespace circulation {

// A number column as the editor and older writers leave it: Null or blank reads as 0.
long long Entier(const platform::db::Recordset& r, const QString& colonne);

// Lends document NoLivreCourant to the member open at the desk. Returns true when lent.
bool EffectuerPret();
// Takes document NoLivreCourant back from its borrower. Returns true when returned.
bool EffectuerRetour();

// LivreCourant := the editable row of document NoLivreCourant, on its first row; returns
// the number of rows (0 or 1).
int OuvrirLivreCourant();
// TableAdher := the editable row of member NoAdherentCourant, on its first row; returns
// the number of rows (0 or 1).
int OuvrirAdherentCourant();
// ResultatA := the loan history of `membre` for `document`, earliest first; returns its
// count (also in `count`).
int OuvrirHistoriquePretDocument(long long document, long long membre, int& count);
// The current-loan row of NoLivreCourant to NoAdherentCourant, due DateRetourCourant.
void AjouterPret();
// The history row of NoLivreCourant to NoAdherentCourant, dated `quand`.
void AjouterHistoriquePret(const QDateTime& quand);
// Deletes the current-loan row of `document` to `membre`; returns 1 when there was one.
int SupprimerPret(long long document, long long membre);

// A date of the desk's lines: "DD/MM/YY" in French, "MM/DD/YY" in English; empty when
// invalid.
QString DateCourte(const QDateTime& d);
QString DateCourte(const QDate& d);
// A day as the desk's lists show it: "DD/MM/YY" ("DD/MM/YYYY" with `anneeLongue`) in French,
// "MM/DD/YY" ("MM/DD/YYYY") in English; empty when invalid.
QString JourAffiche(const QDate& d, bool anneeLongue);

}  // namespace circulation
