#pragma once
// What a form says when its save meets the work of another copy of the program on the same
// catalogue: fields changed there meanwhile, or the row itself deleted there. Nothing is
// saved in either case.

#include <QString>
#include <QStringList>

namespace core {

// Another desk changed `champs` (named as the form shows them, in the edition's language)
// while this form was open: their saved values are now on the form, and saving again keeps
// the user's other changes.
void SignalerModifieAilleurs(const QStringList& champs);

// `quoiFr` / `quoiEn` (the row named with its article, "Ce support" / "This medium", as the
// subject of the sentence) was deleted at another desk while this form was open.
// `feminin` makes the French participle agree.
void SignalerSupprimeAilleurs(const QString& quoiFr, const QString& quoiEn, bool feminin = false);

}  // namespace core
