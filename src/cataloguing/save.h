#pragma once
// The save pipeline of the catalogue: the document row of `Livre` written from the editor
// pages, and the document filed under every heading it carries (title index, authors,
// publishers, series, subjects, class code, Dewey number, storage place, owner). In
// modification only the headings that changed are moved. Creation, modification and the
// duplication of a notice's document all go through EnregistrerDocument.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "cataloguing/transfer.h"
#include "platform/db/recordset.h"

namespace cataloguing {

// Called with the name of each step of a save, inside its transaction; an exception thrown
// from it fails the save at that point. Tests use it to break a save half-way.
inline std::function<void(const QString& etape)> CrochetEtapeEnregistrement;

// Rebuilds the notice of the current document and shows it, given ContexteChoix (2 the
// normal-layout notice, any other value the ISBD card). Installed by the notice screens;
// while unset the notice of origin is shown as it is, or the main window.
inline std::function<void(int contexte)> AfficherNoticeDocument;

// Saves the document of the editor pages. Mode "C" creates it (Duplication "O": a copy of
// the current document, read into the editor pages without showing them); mode "M" rewrites
// document core::NoLivreCourant. The whole save is one transaction, applied with the
// see-reference requests and other-title actions of the document. On success the next
// screen is shown: after a creation the editor starts again, empty, on the same pages; after
// a modification or a duplication it closes and the document's notice is shown. A free text
// typed for a new document is renamed into place. On an error nothing is kept, the error is
// reported through core::TraiterErreur and the editor stays open with its input.
// A modification writes only the fields the user changed since the pages showed the document,
// and moves only their headings. Where another desk changed meanwhile a field the user also
// changed, to something else, nothing is saved: the user is told which fields, and the pages
// show the file's values for them with the user's other changes, ready for a second OK. The
// same for a state chosen against one the desk changed meanwhile. The desk alone lends and
// takes back: a document on loan stays out, and "Out" is refused for one that is not; a
// document deleted at another desk is said as such. The progress window is gone on every way
// out. Returns true when the document was saved.
bool EnregistrerDocument();

// The columns of a `Livre` row that core::FicheLivre does not carry.
struct ColonnesHorsFiche {
  QString tome;                // volume (10)
  bool dateAcquisFixee = true;  // false leaves the stored acquisition date as it is
  QVariant dateAcquis;         // Null, or the date (or date and time) to store
};

// Adds a `Livre` row from core::FicheLivre and `autres` with the next number of the
// settings counter `live`, taken in the caller's transaction. The editor and the imports
// all write through it. Returns the number (also in `numero`). When `ajoute` is given, it
// receives the new row, current, with the values just written.
long long CreerLivre(long long& numero, const ColonnesHorsFiche& autres, platform::db::Recordset* ajoute = nullptr);
// Writes `colonnes` into the `Livre` row of document `numero`, and no other column; raises
// 3021 when the row is gone.
void ModifierLivre(long long numero, const LigneDocument& colonnes);

// The columns the editor pages give now, in their stored form, as a modification compares
// them (the availability and the columns the desk owns are not among them). Reads the pages
// into core::FicheLivre.
LigneDocument FormeSaisie();

}  // namespace cataloguing
