/*
 * Builds the ISBD catalogue card of a document row. ComposerNoticeISBD reads columns from a
 * LigneLivre and, with the language and Dewey display of a ReglagesNotice, fills a TexteISBD: a
 * call-number block and three description blocks. FormaterNoticeISBD runs it on the current record
 * with the current settings, then copies the result either into the shared card-printer texts or
 * into the labels of the NoticeISBD screen. The helpers in the anonymous namespace turn role codes
 * into prefixes, lay out the Dewey number and medium abbreviations, and keep a single full stop
 * where two elements meet.
 */
#include "notice/isbd.h"

#include "core/codes.h"
#include "core/members.h"
#include "core/text.h"
#include "notice/notice.h"
#include "platform/ui/screens.h"
#include "shell/state.h"

namespace notice {

using core::Trim;

namespace {

// One role code with its French and English prefix; each prefix ends with a blank so the name
// follows it directly.
struct Prefixe {
  char16_t code;
  const char16_t* fr;
  const char16_t* en;
};

// Role prefixes of the statement of responsibility; "A", "X" and unknown codes have none.
constexpr Prefixe kPrefixes[] = {
    {u'T', u"trad. ", u"transl. "},       {u'P', u"préf. ", u"introd. "},     {u'I', u"ill. ", u"ill. "},
    {u'D', u"dir. ", u"dir. "},           {u'E', u"éd. ", u"ed. "},           {u'R', u"réd. ", u"writ. "},
    {u'C', u"comp. ", u"comp. "},         {u'B', u"adapt. ", u"adapt. "},     {u'F', u"transcr. ", u"transcr. "},
    {u'H', u"arr. ", u"arr. "},           {u'N', u"prod. ", u"prod. "},       {u'L', u"livret ", u"libret "},
    {u'J', u"interpr. ", u"interpr. "},   {u'S', u"soliste ", u"soloiste "},  {u'G', u"groupe ", u"group "},
    {u'K', u"choeur ", u"chorus "},       {u'O', u"orch. ", u"orch. "},       {u'Q', u"dir. ", u"cond. "},
    {u'M', u"mett. ", u"prod. "},         {u'U', u"réal. ", u"prod. "},       {u'Z', u"scénariste ", u"scenarist "},
    {u'V', u"collab. ", u"associat. "},   {u'W', u"comment. ", u"comment. "}, {u'Y', u"narrateur ", u"narrator "},
    {u'1', u"int. ", u"int. "},           {u'2', u"photog. ", u"photog. "},   {u'3', u"prés. ", u"pres. "},
};

// The first matching code wins. An unlisted code gives an empty prefix, so the name is shown bare.
QString prefixe(QChar code, bool francais) {
  for (const Prefixe& p : kPrefixes)
    if (code == QChar(p.code)) return QString::fromUtf16(francais ? p.fr : p.en);
  return {};
}

// Padding to 9 first keeps left/mid from running short. For "796123456": modulbib2 "1" gives
// "796123456"; modulbib3 "1" gives "796.123456"; otherwise "796.123 456". modulbib2 is tested
// first, so it wins when both are "1".
QString deweyCarte(const QString& dewey, const ReglagesNotice& r) {
  const QString d = core::Pad(dewey, 9);
  if (r.modulbib2 == QLatin1String("1")) return d.left(9);
  if (r.modulbib3 == QLatin1String("1")) return d.left(3) + QLatin1Char('.') + d.mid(3, 6);
  return d.left(3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char(' ') + d.mid(6, 3);
}

// Only the first character of the mention counts. An empty mention reads as a blank through Car
// and falls to the default, as do codes such as 6.
QString carteSupport(const QString& mention, bool francais) {
  switch (Car(mention, 0).unicode()) {
    case u'1': return QStringLiteral(" d.");
    case u'2': return QStringLiteral(" d.c.");
    case u'3': return francais ? QStringLiteral(" bde") : QStringLiteral(" Tape");
    case u'4': return QStringLiteral(" cass.");
    case u'5': return QStringLiteral(" cart.");
    case u'7': return QStringLiteral(" videod.");
    case u'8': return QStringLiteral(" videoc.");
    default: return {};
  }
}

// Appends an element introduced by a full stop (". - ", ". "); an element that already ends
// with one keeps it alone: "312 p. - (Folio)", never "312 p.. - (Folio)".
void ajouterApresPoint(QString& b, const QString& suite) {
  // Only the suite's leading dot is dropped; a suite that does not start with "." is appended
  // whole, whatever b ends with.
  b += b.endsWith(QLatin1Char('.')) && suite.startsWith(QLatin1Char('.')) ? suite.mid(1) : suite;
}

}  // namespace

// Comparing sizes after RTrim tells whether the column had trailing padding. "Folio   " with
// "junior" gives "Folio junior"; "Folio" filling its column with "s" gives "Folios". A blank
// extension returns the trimmed series alone.
QString SerieAvecExtension(const QString& collection, const QString& extension) {
  QString serie = core::RTrim(collection);
  if (core::isBlank(extension)) return Trim(serie);
  // A padded series is a whole name: one blank parts it from its extension. A series that
  // fills its column runs on into the extension as it was typed.
  if (serie.size() < collection.size()) serie += QLatin1Char(' ');
  return Trim(serie + extension);
}

TexteISBD ComposerNoticeISBD(const LigneLivre& l, const ReglagesNotice& r) {
  const bool fr = r.francais();
  const auto t = [&l](const char* c) { return l.texte(QString::fromUtf8(c)); };
  TexteISBD c;

  // ---- Call-number block.
  const QString dewey = t("Dewey");
  // The class shows the formatted Dewey number when it is filled, otherwise the genre code as
  // stored.
  c.classe = Rempli(dewey) ? deweyCarte(dewey, r) : t("codegenre");
  const QString cote = t("Cote");
  if (Rempli(cote)) {
    const QString ext = t("Ext_Cote2");
    // Ext_Cote2 counts as blank when it is null or starts with a NUL character; five blanks then
    // take its place after the call number.
    const bool extBlanc = l.estNull(QStringLiteral("Ext_Cote2")) || Car(ext, 0) == QChar(0);
    c.cote = cote + (extBlanc ? core::Space(5) : ext);
  } else {
    // With no stored call number, letters are derived from the author or the title.
    c.cote = CoteAutomatique(l);
  }
  const QString coteNo3 = t("CoteNo3");
  // The third part is kept only when it is neither blank after trimming nor made only of NUL
  // characters.
  if (!BlancApresTrim(coteNo3) && !QueDesNuls(coteNo3)) c.coteNo3 = coteNo3;
  c.section = t("Section");
  const QString lieustock = t("Lieustock");
  // A place whose first character is a blank is left out, even if text follows.
  if (!lieustock.isEmpty() && lieustock.at(0) != QLatin1Char(' ')) c.lieu = Trim(lieustock);

  // ---- Block 1: title and statement of responsibility.
  const QString ext2 = t("Ext2_Titre");
  // An extension made only of NUL characters is dropped. c.titre is taken here, before the medium
  // designation is added to b.
  c.titre = Trim(t("titre") + t("ExtTitre") + (QueDesNuls(ext2) ? QString() : ext2));
  QString b = c.titre;
  const QString support = t("support");
  // Only supports "D" and "V" get a bracketed material designation.
  if (support == QLatin1String("D")) b += fr ? QStringLiteral(" [enr. sonore]") : QStringLiteral(" [sound record]");
  else if (support == QLatin1String("V")) b += fr ? QStringLiteral(" [videogramme]") : QStringLiteral(" [videotype]");

  // The first subtitle opens with " : ", the second with ", ": "Titre : Roman, Tome 1".
  bool sousTitre = false;
  for (const char* col : {"Stitre1", "Stitre2"}) {
    const QString st = Trim(t(col));
    if (st.isEmpty()) continue;
    b += (sousTitre ? QStringLiteral(", ") : QStringLiteral(" : ")) + st;
    sousTitre = true;
  }

  // Authors sharing a role are run together after ", "; a new role opens " ; " + prefix.
  // The first author shown opens the statement with " / ", also when the first author is
  // the anonymous "A" and the statement starts with author 2 or later.
  bool auteurMontre = false;
  QString dernierPrefixe;
  const QString auteur1 = Trim(t("Auteur1"));
  // Author 1 given as "A" alone is the anonymous mark and is not shown.
  if (!auteur1.isEmpty() && auteur1 != QLatin1String("A")) {
    dernierPrefixe = prefixe(Car(t("CodeAuteur1"), 0), fr);
    b += QStringLiteral(" / ") + dernierPrefixe + NomAffiche(auteur1);
    auteurMontre = true;
  }
  for (int n = 2; n <= 5; ++n) {
    const QString nom = Trim(l.texte(QStringLiteral("Auteur%1").arg(n)));
    if (nom.isEmpty()) continue;
    const QChar role = Car(l.texte(QStringLiteral("CodeAuteur%1").arg(n)), 0);
    // Authors with role X are left out of the statement entirely.
    if (role == QLatin1Char('X')) continue;
    const QString p = prefixe(role, fr);
    // Author 1 "Dupont, Jean" with role A, then authors 2 and 3 with role T give " / Jean Dupont ;
    // trad. Paul Martin, Pierre Roy": the same prefix twice is run on with ", ".
    if (!auteurMontre) b += QStringLiteral(" / ") + p;
    else if (p == dernierPrefixe) b += QStringLiteral(", ");
    else b += QStringLiteral(" ; ") + p;
    b += NomAffiche(nom);
    dernierPrefixe = p;
    auteurMontre = true;
  }

  const bool livre = core::EstLivre(support);
  // Only books whose Mention starts with a non-blank character get an edition statement; "2" gives
  // ". - 2 ème éd" in French, ". - 2 nd ed" in English.
  if (livre && Car(t("Mention"), 0) != QLatin1Char(' ')) {
    const QString n = Trim(t("Mention") + t("Mention_2"));
    ajouterApresPoint(b, QStringLiteral(". - ") + MentionEdition(n, fr) + (fr ? QStringLiteral(" éd") : QStringLiteral(" ed")));
  }

  // ---- Publication.
  if (Rempli(t("lieu"))) ajouterApresPoint(b, QStringLiteral(". - ") + Trim(t("lieu")));
  const bool editeur = Rempli(t("editeur"));
  if (editeur) b += QStringLiteral(" : ") + Trim(t("editeur"));
  if (Rempli(t("Lieu2"))) b += QStringLiteral(", ") + Trim(t("Lieu2"));
  if (Rempli(t("Editeur2"))) b += QStringLiteral(" : ") + Trim(t("Editeur2"));
  // With no publisher, ". - : , " keeps the empty slots: ". - : , 1998"; with one, ", 1998".
  if (Rempli(t("année")))
    ajouterApresPoint(b, (editeur ? QStringLiteral(", ") : QStringLiteral(". - : , ")) + Trim(t("année") + t("Ext_année")));

  // ---- Physical description.
  const bool pages = Rempli(t("NBREPAGES"));
  if (livre) {
    if (pages) {
      const QString nb = Trim(t("NBREPAGES") + t("Ext_Nbpage"));
      // An extension holding "-" puts "p." before the number; otherwise " p." follows it.
      if (Trim(t("Ext_Nbpage")).contains(QLatin1Char('-'))) ajouterApresPoint(b, QStringLiteral(". - p.") + nb);
      else ajouterApresPoint(b, QStringLiteral(". - ") + nb + QStringLiteral(" p."));
    }
    const QChar ill = Car(t("illustrat"), 0);
    const bool illustre = ill == QLatin1Char('O') || ill == QLatin1Char('o') || ill == QLatin1Char('Y') ||
                          ill == QLatin1Char('y');
    // After a page count, " : ill." joins that element; without one, "ill." opens its own.
    if (illustre) ajouterApresPoint(b, pages ? QStringLiteral(" : ill.") : QStringLiteral(". - ill."));
    const QString format = t("frmat");
    // The format shows only when its first two characters are not blank; its separator depends on
    // what came before: "; " after pages, ";  " after ill. alone, otherwise a new element ". -  ".
    if (!core::isBlank(format.left(2))) {
      if (pages) b += QStringLiteral("; ") + format + QStringLiteral(" cm");
      else if (illustre) b += QStringLiteral(";  ") + format + QStringLiteral(" cm");
      else ajouterApresPoint(b, QStringLiteral(". -  ") + format + QStringLiteral(" cm"));
    }
  } else {
    const QString format = t("frmat");
    // For other media the format ends with " -", then the medium abbreviation and NBREPAGES read
    // as minutes: format "1 h", Mention "7", pages "90" give ". 1 h - videod. : (90 min)".
    ajouterApresPoint(b, Car(format, 0) != QLatin1Char(' ') ? QStringLiteral(". ") + Trim(format) + QStringLiteral(" -")
                                                            : QStringLiteral(". -"));
    b += carteSupport(t("Mention"), fr);
    if (pages) b += QStringLiteral(" : (") + Trim(t("NBREPAGES")) + QStringLiteral(" min)");
  }

  // ---- Series.
  if (Rempli(t("Collection"))) {
    // The closing parenthesis is always added, after the number if any: " - (Folio, 123)".
    ajouterApresPoint(b, QStringLiteral(". - (") + SerieAvecExtension(t("Collection"), t("Ext_collec")));
    if (Rempli(t("numcollec"))) b += QStringLiteral(", ") + Trim(t("numcollec"));
    b += QLatin1Char(')');
  }
  c.bloc1 = b;

  // ---- Block 2: notes and ISBN. Books carry the label "ISBN", whatever their section.
  const bool notes = Rempli(t("Notes"));
  if (notes) c.bloc2 = Trim(t("Notes"));
  if (Rempli(t("ISBN"))) {
    // The separator is added only after notes; ajouterApresPoint keeps a note's own final stop
    // single.
    if (notes) ajouterApresPoint(c.bloc2, QStringLiteral(". - "));
    if (livre) c.bloc2 += QStringLiteral("ISBN ");
    c.bloc2 += Trim(t("ISBN"));
  }

  // ---- Block 3: subjects; every slot after the first is preceded by ", ".
  bool premier = true;
  for (const char* col : {"Matière1", "matière2", "Matière3", "Matière4"}) {
    const QString m = Trim(t(col));
    if (!m.isEmpty()) c.bloc3 += (premier ? QString() : QStringLiteral(", ")) + m;
    // premier turns false after the first slot even when it is empty, so an empty Matière1 and
    // Matière2 "Histoire" give ", Histoire".
    premier = false;
  }

  c.codeBarre = Trim(t("codbarre"));
  return c;
}

void FormaterNoticeISBD() {
  // In presentation 9 the card texts are cleared before the card is composed, then filled from it.
  const bool cartes = shell::PresentationNormale == 9;
  if (cartes) {
    for (QString* s : {&EtiqClasse, &EtiqCote, &EtiqCoteNo3, &EtiqSection, &EtiqLieu, &EtiqTexte6, &EtiqTexte7,
                       &EtiqTexte8})
      s->clear();
  }
  const TexteISBD c = ComposerNoticeISBD(LigneLivre::depuis(core::LivreCourant), ReglagesNotice::courants());
  TitreNotice = c.titre;
  core::CodeBarreSaisi = c.codeBarre;
  if (cartes) {
    EtiqClasse = c.classe;
    EtiqCote = c.cote;
    EtiqCoteNo3 = c.coteNo3;
    EtiqSection = c.section;
    EtiqLieu = c.lieu;
    EtiqTexte6 = c.bloc1;
    EtiqTexte7 = c.bloc2;
    EtiqTexte8 = c.bloc3;
    return;
  }
  NoticeISBD* n = platform::ui::Screens::get<NoticeISBD>();
  // Without a NoticeISBD screen only the labels are skipped; TitreNotice and the bar code have
  // already been set.
  if (!n) return;
  n->Cote1->setText(c.classe);
  n->Cote2->setText(c.cote);
  n->Cote3->setText(c.coteNo3);
  n->Fonds->setText(c.section);
  n->Lieustock->setText(c.lieu);
  n->ISBD1->setText(c.bloc1);
  n->ISBD2->setText(c.bloc2);
  n->ISBD3->setText(c.bloc3);
}

}  // namespace notice
