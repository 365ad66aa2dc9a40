#include "exchange/unimarc.h"

#include <QStringDecoder>
#include <algorithm>

#include "core/codepage.h"
#include "core/text.h"
#include "platform/files/cp1252.h"

namespace exchange {
namespace {

using platform::files::fromCp1252;

bool chiffre(char c) { return c >= '0' && c <= '9'; }

bool chiffres(QByteArrayView b) {
  for (char c : b)
    if (!chiffre(c)) return false;
  return true;
}

int nombre(QByteArrayView b) {
  int n = 0;
  for (char c : b) n = n * 10 + (c - '0');
  return n;
}

// Subfield `code` of a field, searched from `depuis`: its value up to the next field or
// subfield mark, and the position after its code (-1 when not found).
struct SousChamp {
  QByteArray valeur;
  qsizetype apres = -1;
  bool trouve() const { return apres >= 0; }
};

SousChamp sousChamp(QByteArrayView champ, char code, qsizetype depuis = 0) {
  for (qsizetype i = std::max<qsizetype>(depuis, 0); i + 1 < champ.size(); ++i) {
    if (champ[i] != kSousChamp || champ[i + 1] != code) continue;
    qsizetype j = i + 2;
    while (j < champ.size() && champ[j] != kFinChamp && champ[j] != kSousChamp) ++j;
    return {champ.sliced(i + 2, j - i - 2).toByteArray(), i + 2};
  }
  return {};
}

QByteArray sansCodes(QByteArray t, std::initializer_list<unsigned char> codes) {
  for (unsigned char c : codes) t.replace(char(c), QByteArray());
  return t;
}

char role(const SousChamp& s4) {
  if (!s4.trouve()) return 'A';
  const QByteArray t = s4.valeur.trimmed();
  if (t.isEmpty() || !chiffres(t) || t.size() > 6) return 'A';
  switch (nombre(t)) {
    case 730: return 'T';
    case 440: return 'I';
    case 80: return 'P';
    case 300: return 'D';
    case 340: return 'E';
    case 710: return 'R';
    case 10: return 'B';
    case 210: return 'W';
    default: return 'A';
  }
}

bool parmi(int tag, std::initializer_list<int> tags) {
  for (int t : tags)
    if (t == tag) return true;
  return false;
}

void champ200(QByteArrayView f, NoticeUnimarc& n) {
  auto& t = n.titres;
  const SousChamp a1 = sousChamp(f, 'a');
  // The first title of an ISO 5426 record loses these bytes; in UTF-8 they are parts of
  // characters, and the conversion drops the non-sorting marks itself.
  t[1] = n.unicode ? a1.valeur : sansCodes(a1.valeur, {180, 194, 136, 137});
  if (a1.trouve()) t[2] = sousChamp(f, 'a', a1.apres).valeur;
  t[4] = sousChamp(f, 'd').valeur;
  const SousChamp e1 = sousChamp(f, 'e');
  if (e1.trouve()) {
    (t[4].isEmpty() ? t[4] : t[2]) = e1.valeur;
    const SousChamp e2 = sousChamp(f, 'e', e1.apres);
    if (e2.trouve()) (t[2].isEmpty() ? t[2] : t[3]) = e2.valeur;
  }
  const SousChamp i = sousChamp(f, 'i');
  if (i.trouve()) t[1] += ", " + i.valeur;
}

EtatNotice champ6xx(QByteArrayView f, NoticeUnimarc& n) {
  const SousChamp a = sousChamp(f, 'a');
  QByteArray* sujet = nullptr;
  if (a.trouve()) {
    if (int(n.matieres.size()) >= kMaxMatieres) return EtatNotice::TropMatieres;
    n.matieres.push_back(a.valeur);
    sujet = &n.matieres.back();
  } else if (!n.matieres.empty()) {
    sujet = &n.matieres.back();
  }
  if (!sujet) return EtatNotice::Lue;
  const SousChamp x1 = sousChamp(f, 'x');
  if (x1.trouve()) {
    *sujet += " :" + x1.valeur;
    const SousChamp x2 = sousChamp(f, 'x', x1.apres);
    if (x2.trouve()) *sujet += " :" + x2.valeur;
  }
  for (char c : {'y', 'z'}) {
    const SousChamp s = sousChamp(f, c);
    if (s.trouve()) *sujet += " :" + s.valeur;
  }
  return EtatNotice::Lue;
}

EtatNotice champ7xx(QByteArrayView f, NoticeUnimarc& n) {
  const SousChamp a = sousChamp(f, 'a');
  if (!a.trouve()) return EtatNotice::Lue;
  if (int(n.auteurs.size()) >= kMaxAuteurs) return EtatNotice::TropAuteurs;
  QByteArray vedette = a.valeur;
  const SousChamp b = sousChamp(f, 'b');
  if (b.trouve()) vedette += ", " + b.valeur;
  n.auteurs.push_back(QByteArray(1, role(sousChamp(f, '4'))) + '/' + vedette);
  return EtatNotice::Lue;
}

// The fields the conversion does not touch: Windows bytes, or UTF-8 in a Unicode record,
// cleaned as every imported text is.
QString texte(const QByteArray& b, bool unicode) {
  return core::TexteImporte(unicode ? QString::fromUtf8(b) : fromCp1252(b));
}

// Field 100 $a, positions 26-27: the record's character set, "50" for Unicode.
bool declareUnicode(QByteArrayView champ100) {
  const QByteArray a = sousChamp(champ100, 'a').valeur;
  return a.size() >= 28 && a.mid(26, 2) == "50";
}

}  // namespace

EtatNotice AnalyserNoticeUnimarc(QByteArrayView t, NoticeUnimarc& n) {
  n = NoticeUnimarc{};
  constexpr qsizetype kDebut = 24;
  struct Entree {
    int tag, longueur, debut;
  };
  std::vector<Entree> entrees;
  qsizetype p = kDebut;
  for (;;) {
    if (p >= t.size()) return EtatNotice::RepertoireInvalide;
    if (t[p] == kFinChamp) break;
    if (p + 12 > t.size()) return EtatNotice::RepertoireInvalide;
    const QByteArrayView e = t.sliced(p, 12);
    if (!chiffres(e)) return EtatNotice::RepertoireInvalide;
    if (int(entrees.size()) >= kMaxEntrees) return EtatNotice::TropEntrees;
    entrees.push_back({nombre(e.first(3)), nombre(e.sliced(3, 4)), nombre(e.sliced(7, 5))});
    p += 12;
  }
  const qsizetype base = p + 1;
  for (const Entree& e : entrees)
    if (base + e.debut + e.longueur > t.size()) return EtatNotice::RepertoireInvalide;

  // The character set is known before any field is read: the first title's rule depends on it.
  bool multiOctets = false;
  n.unicode = Utf8Valide(t, multiOctets) && multiOctets;
  for (const Entree& e : entrees)
    if (e.tag == 100 && declareUnicode(t.sliced(base + e.debut, e.longueur))) n.unicode = true;

  for (const Entree& e : entrees) {
    const QByteArrayView f = t.sliced(base + e.debut, e.longueur);
    EtatNotice etat = EtatNotice::Lue;
    switch (e.tag) {
      case 10:
        n.isbn = sousChamp(f, 'a').valeur;
        n.prix = sousChamp(f, 'd').valeur;
        break;
      case 200: champ200(f, n); break;
      case 205: n.edition = sousChamp(f, 'a').valeur; break;
      case 210:
        n.lieu = sousChamp(f, 'a').valeur;
        n.editeur = sousChamp(f, 'c').valeur;
        n.date = sousChamp(f, 'd').valeur;
        break;
      case 215: {
        const SousChamp a = sousChamp(f, 'a');
        n.importance = a.trouve() ? a.valeur : sousChamp(f, 'b').valeur;
        n.dimensions = sousChamp(f, 'd').valeur;
        break;
      }
      case 225:
        n.collection = sousChamp(f, 'a').valeur;
        n.numcollec = sousChamp(f, 'v').valeur;
        break;
      case 300:
      case 320: n.note = sousChamp(f, 'a').valeur; break;
      case 454: n.titreTraduit = sousChamp(f, 't').valeur; break;
      case 676: n.dewey = sousChamp(f, 'a').valeur; break;
      default:
        if (parmi(e.tag, {600, 601, 602, 605, 606, 607, 610})) etat = champ6xx(f, n);
        else if (parmi(e.tag, {700, 701, 702, 710, 711, 712, 720, 721, 722})) etat = champ7xx(f, n);
        break;
    }
    if (etat != EtatNotice::Lue) return etat;
  }
  return EtatNotice::Lue;
}

QString ConvertirIso5426(QByteArrayView b) {
  enum Accent { Aucun, Grave, Aigu, Cedille, Circonflexe, Trema, Tilde, Accent198 };
  // Code-page 850 codes of the accented letters, by letter and accent; 0 when none. The
  // two letters the DOS conversion does not know (u grave, u acute) are given as Windows
  // letters, which it leaves alone.
  const auto lettre = [](char l, Accent a) -> QChar {
    const auto cp850 = [](int code) { return platform::files::cp1252Char(std::uint8_t(code)); };
    switch (l) {
      case 'a':
        if (a == Grave) return cp850(0x85);
        if (a == Circonflexe) return cp850(0x83);
        if (a == Trema) return cp850(0x84);
        break;
      case 'e':
        if (a == Grave) return cp850(0x8A);
        if (a == Aigu) return cp850(0x82);
        if (a == Circonflexe) return cp850(0x88);
        if (a == Trema) return cp850(0x89);
        break;
      case 'u':
        if (a == Grave) return QChar(0xF9);
        if (a == Circonflexe) return cp850(0x96);
        if (a == Trema) return cp850(0x81);
        if (a == Accent198) return QChar(0xFA);
        break;
      case 'c':
        if (a == Cedille) return cp850(0x87);
        break;
      case 'i':
        if (a == Circonflexe) return cp850(0x8C);
        if (a == Trema) return cp850(0x8B);
        break;
      case 'o':
        if (a == Circonflexe) return cp850(0x93);
        if (a == Trema) return cp850(0x94);
        break;
      case 'n':
        if (a == Tilde) return cp850(0xA4);
        break;
      default: break;
    }
    return {};
  };

  QString r;
  r.reserve(b.size());
  Accent enAttente = Aucun;
  for (char c : b) {
    const auto u = std::uint8_t(c);
    switch (u) {
      case '[':
      case ']':
      case 136:
      case 137: continue;
      case 225:
      case 234: r += QStringLiteral("OE"); continue;
      case 250:
      case 241: r += QStringLiteral("oe"); continue;
      case 193: enAttente = Grave; continue;
      case 194: enAttente = Aigu; continue;
      case 208: enAttente = Cedille; continue;
      case 195: enAttente = Circonflexe; continue;
      case 200: enAttente = Trema; continue;
      case 196: enAttente = Tilde; continue;
      case 198: enAttente = Accent198; continue;
      default: break;
    }
    if (c == 'a' || c == 'e' || c == 'u' || c == 'c' || c == 'i' || c == 'o' || c == 'n') {
      const QChar accentuee = enAttente == Aucun ? QChar() : lettre(c, enAttente);
      r += accentuee.isNull() ? QChar::fromLatin1(c) : accentuee;
      enAttente = Aucun;
      continue;
    }
    r += platform::files::cp1252Char(u);
  }
  return core::TexteImporte(core::ConvertirAnsiOem(r, 2));
}

bool Utf8Valide(QByteArrayView b, bool& multiOctets) {
  // Qt's decoder refuses overlong forms, surrogates and values past U+10FFFF.
  multiOctets = false;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decode = utf8(b);
  if (utf8.hasError()) return false;
  multiOctets = std::any_of(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return true;
}

QString ConvertirUtf8Unimarc(QByteArrayView b) {
  // The non-sorting marks are controls, and go with the others; an invisible character goes
  // before the accents are joined, so it never keeps one from its letter.
  QString r = core::TexteImporte(QString::fromUtf8(b)).normalized(QString::NormalizationForm_C);
  r.removeIf([](QChar c) { return c == u'[' || c == u']'; });
  return r;
}

ChampsEchange ConvertirUnimarcFiche(const NoticeUnimarc& n, bool francais, const QDateTime& aujourdhui) {
  ChampsEchange c;
  const bool u = n.unicode;
  // A whole field converted; its first `premiers` characters only where the field is cut at
  // that length before conversion (bytes in ISO 5426, characters in UTF-8).
  const auto conv = [u](const QByteArray& b, int premiers = -1) {
    if (u) return premiers < 0 ? ConvertirUtf8Unimarc(b) : core::Left(ConvertirUtf8Unimarc(b), premiers);
    return ConvertirIso5426(premiers < 0 ? QByteArrayView(b) : QByteArrayView(b).first(std::min<qsizetype>(b.size(), premiers)));
  };
  const auto texte = [u](const QByteArray& b) { return exchange::texte(b, u); };
  c.support = francais ? QStringLiteral("L") : QStringLiteral("B");
  c.Section = QStringLiteral("A");
  c.ISBN = core::Left(texte(n.isbn), 13);
  c.PrixLivre = core::Left(texte(n.prix), 8);
  const QString edition = core::PadMorceaux(texte(n.edition), {1, 1});
  c.Mention = core::RTrim(edition.left(1));
  c.Mention_2 = core::RTrim(edition.mid(1, 1));
  QString pages;
  for (char ch : n.importance)
    if (chiffre(ch)) pages += QLatin1Char(ch);
  pages += QStringLiteral("    ");
  c.NBREPAGES = pages.left(4);
  c.Ext_Nbpage = pages.mid(4, 10);
  const QString dim = texte(n.dimensions);
  const qsizetype posC = dim.indexOf(QLatin1Char('c'));
  c.frmat = core::Left(core::Trim(posC < 0 ? dim : dim.left(posC)), 2);
  if (u) {
    // The title in three columns of 60 characters, each starting where the last ended.
    const QString t1 = core::PadMorceaux(conv(n.titres[1]), {60, 60, 60});
    c.titre = core::RTrim(t1.left(60));
    c.ExtTitre = core::RTrim(t1.mid(60, 60));
    c.Ext2_Titre = core::RTrim(t1.mid(120, 60));
  } else {
    // The title is converted in three raw pieces of 60 bytes, one per column.
    const QByteArray& t1 = n.titres[1];
    c.titre = ConvertirIso5426(t1.mid(0, 60));
    c.ExtTitre = ConvertirIso5426(t1.mid(60, 60));
    c.Ext2_Titre = ConvertirIso5426(t1.mid(120, 60));
  }
  c.Stitre1 = core::Left(conv(n.titres[2]), 60);
  c.Stitre2 = core::Left(conv(n.titres[3]), 60);
  const QString t4 = core::Left(conv(n.titres[4]), 60);
  if (core::isBlank(c.Stitre1)) c.Stitre1 = t4;
  else if (core::isBlank(c.Stitre2)) c.Stitre2 = t4;
  // An empty slot stays blank, the first one too: a record without an author is filed
  // under no author.
  for (std::size_t i = 0; i < 5 && i < n.auteurs.size(); ++i) {
    const QByteArray& a = n.auteurs[i];
    c.auteurs[i] = core::Left(conv(a.mid(2), 70), 50);
    c.roles[i] = texte(a.left(1));
  }
  c.lieu = core::Left(conv(n.lieu, 40), 20);
  const QString date = core::PadMorceaux(conv(n.date, 6), {4, 5});
  c.annee = core::RTrim(date.left(4));
  c.Ext_annee = core::RTrim(date.mid(4, 5));
  c.editeur = core::Left(conv(n.editeur, 70), 40);
  c.Collection = core::PadMorceaux(conv(n.collection, 70), {30, 29});
  c.numcollec = core::Left(texte(n.numcollec), 10);
  if (!n.matieres.empty()) c.matieres[0] = core::PadMorceaux(conv(n.matieres[0], 70), {30, 40});
  for (std::size_t i = 1; i < 4 && i < n.matieres.size(); ++i) c.matieres[i] = core::Left(conv(n.matieres[i]), 30);
  // Points and blanks are no part of a Dewey number: dropping them keeps every digit.
  QString dewey;
  for (QChar ch : texte(n.dewey))
    if (ch != QLatin1Char('.') && ch != QLatin1Char(' ')) dewey += ch;
  c.Dewey = core::Left(dewey, 9);
  c.DateAcquis = QDateTime(aujourdhui.date(), QTime(0, 0));
  return c;
}

BilanUnimarc LireFichierUnimarc(std::int64_t taille, const LecteurOctets& lire, const ReceveurNotice& recevoir) {
  BilanUnimarc bilan;
  QByteArray reste;             // bytes read and not yet used
  std::int64_t debutReste = 0;  // file position (from 0) of reste's first byte
  std::int64_t prochainBloc = 0;
  std::int64_t index = 0;
  const auto lireBloc = [&]() -> int {  // 1 read, 0 end of file, -1 error
    if (prochainBloc >= taille) return 0;
    QByteArray bloc;
    QString erreur;
    const std::int64_t n = std::min<std::int64_t>(100, taille - prochainBloc);
    if (!lire(prochainBloc, n, 100, bloc, erreur) || bloc.isEmpty()) {
      bilan.erreur = erreur;
      return -1;
    }
    prochainBloc += bloc.size();
    reste += bloc;
    return 1;
  };

  for (;;) {
    // Line ends and blanks between records are no part of them.
    qsizetype saut = 0;
    for (;;) {
      while (saut < reste.size() && (reste[saut] == '\r' || reste[saut] == '\n' || reste[saut] == ' ')) ++saut;
      if (saut < reste.size()) break;
      const int r = lireBloc();
      if (r < 0) {
        bilan.arret = ArretUnimarc::ErreurLecture;
        bilan.octet = debutReste + saut + 1;
        return bilan;
      }
      if (r == 0) {
        bilan.arret = ArretUnimarc::Fin;
        return bilan;
      }
    }
    reste.remove(0, saut);
    debutReste += saut;
    bilan.enregistrement = index;
    bilan.octet = debutReste + 1;
    if (!chiffre(reste[0])) {
      bilan.arret = ArretUnimarc::NonChiffre;
      return bilan;
    }
    const std::int64_t octet = debutReste + 1;
    // The terminator may already be in the carried bytes. Past the longest record the leader
    // can announce, the bytes read are let go while the terminator is looked for: the record
    // is skipped, and the run goes on after it.
    qsizetype fin = reste.indexOf(kFinNotice);
    bool tropLongue = false;
    while (fin < 0) {
      if (reste.size() >= kMaxNotice) {
        tropLongue = true;
        debutReste += reste.size();
        reste.clear();
      }
      const qsizetype avant = reste.size();
      const int r = lireBloc();
      if (r < 0) {
        bilan.arret = ArretUnimarc::ErreurLecture;
        return bilan;
      }
      if (r == 0) {
        bilan.arret = ArretUnimarc::SansTerminateur;
        return bilan;
      }
      fin = reste.indexOf(kFinNotice, avant);
    }
    tropLongue = tropLongue || fin >= kMaxNotice;  // the terminator counts in the length
    const QByteArray texteNotice = tropLongue ? QByteArray() : reste.left(fin);
    reste.remove(0, fin + 1);
    debutReste += fin + 1;

    NoticeUnimarc notice;
    const EtatNotice etat = tropLongue ? EtatNotice::Lue : AnalyserNoticeUnimarc(texteNotice, notice);
    if (tropLongue) {
      bilan.sautes.push_back({NoticeSautee::Raison::TropLongue, index, octet});
    } else if (etat == EtatNotice::RepertoireInvalide) {
      bilan.sautes.push_back({NoticeSautee::Raison::RepertoireInvalide, index, octet});
    } else if (etat != EtatNotice::Lue) {
      bilan.arret = ArretUnimarc::Limite;
      bilan.limite = etat;
      return bilan;
    } else {
      if (!recevoir(index, octet, notice)) {
        bilan.arret = ArretUnimarc::Refus;
        return bilan;
      }
      ++bilan.lus;
    }
    ++index;
  }
}

}  // namespace exchange
