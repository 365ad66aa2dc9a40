#pragma once
// Filing one document under its headings, one kind at a time, from its stored `Livre` row.
// The import files a new document with all of them in turn; the index rebuild runs one
// kind over every document. Each routine sets the shared values of filing.h and
// headings.h and calls the filing routine of its kind, so both callers file exactly as
// the document save does.

#include <QString>
#include <QVariant>

#include "core/database.h"

namespace core {

// Read by LireLivreNumero from the document it opens.
inline QString SupportLivreLu;  // its medium
inline QVariant DatePretLue;    // its loan date, Null when not on loan

// Opens document NoLivreCourant into LivreCourant; LivreTrouve := 0 or 1 (returned). When
// found, also SupportLivreLu, NoAdherentCourant (the borrower, 0 when none) and DatePretLue.
int LireLivreNumero();
// The same with the document's row already in hand (one row: a row just added), read from
// its first row.
void PrendreLivre(const Recordset& livre);

// Sort columns of every link but the authors': the title key (30, title mode) and the
// first author's key (20, plain mode).
struct TriLiens {
  QString titre, auteur;
};
TriLiens TriLivre(const Recordset& livre);

// Title index: the main title (" ", "0"), sub-title 1 ("S", "1") and sub-title 2
// ("S", "2"), each keyed (60, title mode) with the first author's key; blank ones skipped.
void IndexerTitresLivre(const Recordset& livre, long long noLivre);
// Title index rows ("A", "0") of the document's stored other titles.
void IndexerAutresTitresLivre(long long noLivre);
// The authors of the document's stored other titles, each with its other title's key as
// sort title.
void IndexerAuteursAutresTitres(long long noLivre);

// Authors 1 to 5 (accepted form "A", padded to 70); a blank key is skipped.
void IndexerAuteursLivre(const Recordset& livre, long long noLivre, const TriLiens& tri);
// `editeur` then `Editeur2`.
void IndexerEditeursLivre(const Recordset& livre, long long noLivre, const TriLiens& tri);
// The series with its number (10).
void IndexerCollectionLivre(const Recordset& livre, long long noLivre, const TriLiens& tri);
// Subjects 1 to 4 (accepted form "M").
void IndexerMatieresLivre(const Recordset& livre, long long noLivre, const TriLiens& tri);
// The class code in its stored form; a code the table lacks is created with a blank label
// and counted.
void IndexerGenreLivre(const Recordset& livre, long long noLivre, const TriLiens& tri);
// The stored Dewey key, under the book table for media "L" and "B", else the audiovisual one.
void IndexerDeweyLivre(const Recordset& livre, long long noLivre, const TriLiens& tri);
// The storage place (15), created with a blank label when missing.
void IndexerLocalisationLivre(const Recordset& livre, long long noLivre, const TriLiens& tri);
// The owner `Don`, when not blank, whatever the medium: the caller decides which media.
void IndexerOrigineLivre(const Recordset& livre, long long noLivre, const TriLiens& tri);

}  // namespace core
