/*
 * Handles medium and section codes for both editions: the book code and the youth section differ
 * by language, "J" in French and "C" in English. CalculerFonds derives a holdings code from a
 * medium and a section. FiltrerSupportSection applies the FiltreSupport and FiltreFonds settings,
 * CompleterCodeBarre zero-pads numeric bar codes, and RetourRecherche goes back to the search that
 * started a look-up.
 */
#include "core/codes.h"

#include "core/settings.h"
#include "core/text.h"

namespace core {

QString CodeSupportLivre() { return Francais() ? kSupportLivreFr : kSupportLivreEn; }

QString CodeSectionJeunesse() { return Francais() ? QStringLiteral("J") : QStringLiteral("C"); }

bool EstLivre(const QString& support) { return support == kSupportLivreFr || support == kSupportLivreEn; }

bool EstJeunesse(const QString& section) { return section == QLatin1String("J") || section == QLatin1String("C"); }

// With a width of 8 from nbzeraut and largeurMax 20, " 123 " becomes "00000123"; the width never
// exceeds largeurMax.
QString CompleterCodeBarre(const QString& code, const QString& nbzeraut, int largeurMax) {
  const int largeur = int(qMin<long long>(Val(nbzeraut), largeurMax));
  const QString chiffres = Trim(code);
  // An empty code, a code already at the width, or any code with a non-digit is returned as given,
  // spaces included.
  if (chiffres.isEmpty() || chiffres.size() >= largeur) return code;
  for (QChar c : chiffres)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return code;
  return QString(largeur - chiffres.size(), QLatin1Char('0')) + chiffres;
}

// A disc gets its own code for section "A", the lower-case code for a youth section, and " "
// otherwise; an unknown medium gets "Z".
QString CalculerFonds(const QString& support, const QString& section) {
  const bool adulte = section == QLatin1String("A");
  // A French book takes "J" for youth, an English one "C": the other edition's code is no
  // youth section for that medium.
  if (support == kSupportLivreFr) {
    if (adulte) return QStringLiteral("A");
    return section == QLatin1String("J") ? QStringLiteral("J") : QStringLiteral(" ");
  }
  if (support == kSupportLivreEn) {
    if (adulte) return QStringLiteral("A");
    return section == QLatin1String("C") ? QStringLiteral("J") : QStringLiteral(" ");
  }
  if (support == kSupportDisque || support == kSupportVideo || support == kSupportCdrom) {
    if (adulte) return support;
    return EstJeunesse(section) ? support.toLower() : QStringLiteral(" ");
  }
  return QStringLiteral("Z");
}

// A document that is filtered out sets rejet to 1 and returns 1; one that is kept returns 0.
// FiltreSupport 5 keeps only the medium equal to CodeSupportFiltre, and with FiltreFonds set, a
// section that is neither adult nor youth is always rejected.
int FiltrerSupportSection(const QString& support, const QString& section, int& rejet) {
  rejet = 0;
  if (FiltreSupport != 0) {
    bool garde;
    if (EstLivre(support)) garde = FiltreSupport == 1;
    else if (support == kSupportDisque) garde = FiltreSupport == 2;
    else if (support == kSupportVideo) garde = FiltreSupport == 3;
    else if (support == kSupportCdrom) garde = FiltreSupport == 4;
    else garde = FiltreSupport == 5 && support == CodeSupportFiltre;
    if (!garde) return rejet = 1;
  }
  if (FiltreFonds != 0) {
    bool garde;
    if (section == QLatin1String("A")) garde = FiltreFonds == 1;
    else if (EstJeunesse(section)) garde = FiltreFonds == 2;
    else garde = false;
    if (!garde) return rejet = 1;
  }
  return rejet;
}

// Unloads the homonym list if that callback is set. Only origins 1 to 3 reopen a search, and an
// empty callback is skipped.
void RetourRecherche() {
  if (DechargerListeHomonymes) DechargerListeHomonymes();
  if (OrigineRecherche >= 1 && OrigineRecherche <= 3) {
    if (const auto& afficher = AfficherRechercheOrigine[std::size_t(OrigineRecherche)]) afficher();
  }
}

}  // namespace core
