#pragma once
// One import run: the documents of an exchange or UNIMARC file created and filed under
// their headings, all in one transaction. A run ended by the file's own stops (a blank
// title, a trailing part, a record limit) keeps what it imported; a refused record or a read
// error takes the whole run back.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "exchange/fiche_echange.h"

namespace exchange {

// The screen's choices given to every imported document.
struct OptionsImport {
  bool autreProprietaire = false;  // "Autre :" chosen: `don` is the owner
  QString don;
  QString observation;  // replaces each record's remark when not blank
};

// Documents created by the run and the first one's number ("" when none).
inline long long EtatImport = 0;
inline QString PremierNoImporte;

// Called with each record about to be saved (index from 0 and byte position from 1); an
// exception thrown from it fails the record, and with it the run. Tests use it.
inline std::function<void(long long enregistrement, long long octet)> CrochetEnregistrementImport;

// Fills core::FicheLivre from a decoded exchange record.
void RemplirFicheEchange(const ChampsEchange& c);
// Adds the `Livre` row of core::FicheLivre with the screen's owner and remark, availability
// "1", the holdings class and the next number; the acquisition date is `dateAcquis`
// (Null when invalid). Returns the number, also left in IndiceTravail and NoLivreCourant;
// the new row is the current document, as LireLivreNumero would have opened it.
long long CreerDocumentImporte(const OptionsImport& o, const QDateTime& dateAcquis);
// Creates the document of an exchange record (ImporterDocumentEchange).
long long ImporterDocumentEchange(const ChampsEchange& c, const OptionsImport& o);
// Files the current document (LivreCourant, as CreerDocumentImporte leaves it) under its
// title, sub-titles and headings; the owner only for books.
void IndexerDocumentImporte();

struct ResultatImport {
  bool annule = false;        // the run was taken back: nothing of it stays
  bool aucuneNotice = false;  // the file holds no record of the format (empty, or another kind of file)
  QStringList lignes;         // where and why the run stopped, what was skipped
};

// The exchange import of `chemin` with records of 1,170 bytes plus CR and/or LF.
ResultatImport ImporterFichierEchange(const QString& chemin, bool cr, bool lf, const OptionsImport& o);
// The UNIMARC import of `chemin`. Unless the run was taken back, its lines open with the
// counts of records read as UTF-8, of records declared Unicode but read as Windows-1252 and of
// records declaring no Unicode read as Windows-1252 (each when there are any); then the
// records whose set was not declared, read as Windows-1252 and as ISO 5426 by their letters,
// each named by its document's number and title; and the count of records skipped. The records
// mended or holding bytes their declared set lacks follow, each on its own line.
ResultatImport ImporterFichierUnimarc(const QString& chemin, const OptionsImport& o);

// The end message: the count with its leading blank, the fixed text, the first number.
QString MessageFinImport();
// The end message of a file that holds no record of the format named `format`.
QString MessageAucuneNotice(const QString& format);

}  // namespace exchange
