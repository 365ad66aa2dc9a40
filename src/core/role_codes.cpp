/*
 * Maps author role codes to labels and back through one table. The French or English column is
 * chosen by Francais() on each call, so a change of language takes effect at the next call. Every
 * lookup scans the table from the top and stops at the first match.
 */
#include "core/role_codes.h"

#include "core/settings.h"
#include "core/text.h"

namespace core {

namespace {

// The labels are UTF-16 literals, so accented labels need no conversion beyond fromUtf16.
struct Role {
  char16_t code;
  const char16_t* fr;
  const char16_t* en;
};

constexpr Role kRoles[] = {
    {u'A', u"Auteur", u"Author"},
    {u'T', u"Traducteur", u"Translator"},
    {u'P', u"Préfacier", u"Author of Introduction"},
    {u'I', u"Illustrateur", u"Illustrator"},
    {u'D', u"Direct. Publ.", u"Director"},
    {u'E', u"Editeur Intel.", u"Editor"},
    {u'R', u"Rédacteur", u"Writer"},
    {u'C', u"Compositeur", u"Composer"},
    {u'B', u"Adaptateur", u"Adapter"},
    {u'F', u"Transcripteur", u"Transcriber"},
    {u'H', u"Resp. d'arran.", u"Arranger"},
    {u'N', u"Producteur", u"General Producer"},
    {u'L', u"Librettiste", u"Librettist"},
    {u'J', u"Interprète", u"Interpreter"},
    {u'S', u"Soliste", u"Soloist"},
    {u'G', u"Groupe", u"Group"},
    {u'K', u"Choeur", u"Chorus"},
    {u'O', u"Orchestre", u"Orchestra"},
    {u'Q', u"Chef d'orch.", u"Conductor"},
    {u'M', u"Mett. en scène", u"Stage Producer"},
    {u'U', u"Réalisateur", u"Producer"},
    {u'Z', u"Scénariste", u"Scenarist"},
    {u'V', u"Collaborateur", u"Associated Name"},
    {u'W', u"Commentateur", u"Commentator"},
    {u'X', u"Collect. Aut.", u"Community Author"},
    {u'Y', u"Narrateur", u"Narrator"},
    {u'1', u"Introducteur", u"Introducer"},
    {u'2', u"Photographe", u"Photograph"},
    {u'3', u"Présentateur", u"Presenter"},
};

// A linear scan over the table; an unknown code gives nullptr.
const Role* roleOf(QChar code) {
  for (const Role& r : kRoles)
    if (r.code == code.unicode()) return &r;
  return nullptr;
}

QString labelOf(const Role& r, bool french) {
  return QString::fromUtf16(french ? r.fr : r.en);
}

}  // namespace

void LibelleFonctionAuteur(QString code, QString& label) {
  // Only one-character codes are looked up, so "AB" or an empty code gives an empty label.
  const Role* r = code.size() == 1 ? roleOf(code[0]) : nullptr;
  label = r ? labelOf(*r, Francais()) : QString();
}

QString LibelleFonctionAuteur(const QString& code) {
  QString label;
  LibelleFonctionAuteur(code, label);
  return label;
}

void CodeFonctionAuteur(QString label, QString& code) {
  const bool french = Francais();
  for (const Role& r : kRoles) {
    // The comparison is exact, so case and trailing blanks count: "Author " matches nothing and
    // falls through to "A".
    if (QStringView(label) == QStringView(french ? r.fr : r.en)) {
      code = QChar(r.code);
      return;
    }
  }
  code = isBlank(label) ? QStringLiteral(" ") : QStringLiteral("A");
}

QString CodeFonctionAuteur(const QString& label) {
  QString code;
  CodeFonctionAuteur(label, code);
  return code;
}

QStringList LibellesFonctionsAuteur(std::string_view codes) {
  const bool french = Francais();
  QStringList labels;
  labels.reserve(qsizetype(codes.size()));
  // Codes missing from the table are silently dropped, so the list can be shorter than the input.
  for (char c : codes)
    if (const Role* r = roleOf(QLatin1Char(c))) labels << labelOf(*r, french);
  return labels;
}

}  // namespace core
