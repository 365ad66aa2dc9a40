#pragma once
// Free-text files of the documents: one RTF file per document in the data directory,
// "LX" + the internal number on six digits + ".RTF". A document still being created has
// no number yet and writes this running copy's temporary text (core/temporary_text.h),
// which the document save moves into place under the new number once the save has committed.

#include <QString>

namespace cataloguing {

// The number as the six digits of a free-text name: zero-padded on the left. A number of
// more than six digits keeps all its digits, so two documents never share one file.
QString NoTexteLibre(long long noLivre);

// Absolute name of the free text of document noLivre in core::RepertoireDonnees, e.g.
// "<data>/LX000057.RTF".
QString NomFichierTexteLibre(long long noLivre);

// Absolute name of the temporary free text of the document being created: this running
// copy's own, so that another copy on the same data directory never shares it.
QString NomFichierTexteTemporaire();

// Moves the temporary free text into place as the free text of the new document noLivre
// (> 0), by one rename in the data directory: the document's file is either the old one or
// the whole new text, never a part. A file already under the new name (left over from an
// older catalogue) is replaced. The temporary file is gone only when the move succeeded.
// Throws platform::RuntimeError on any failure (no temporary file, a target that cannot be
// replaced, ...), with the temporary file left as it was. Call it after the save's commit,
// and only when EtatTexteLibre is "2"; the caller sets EtatTexteLibre to "0" on success.
void PlacerTexteLibre(long long noLivre);

// When the move into place failed, puts the temporary text aside under a name of its own
// ("LX" + number + "-1.RTF", "-2" ...) that neither the next document nor the clean-up of
// temporary texts touches. Returns where the text now is (the temporary name if even that
// failed). Never throws.
QString MettreDeCoteTexteLibre(long long noLivre);

}  // namespace cataloguing
