/*
 * Builds report datasets in memory and turns each into a data packet. A DatasetsReporte holds
 * datasets by name; each has fields (CampoReporte) and records whose values are field/value pairs.
 * agrego_valor fills the records; armo_datos then formats every value by its field's type, writes
 * the formatted text back into the record, writes the packet and loads it into Tabla, optionally
 * saving an XML copy. formato_numero and formato_fecha_qt translate number patterns such as
 * "#,##0.00" and date patterns using nn for minutes into text and Qt patterns.
 */
#include "report/datasets_reporte.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace report
{

ValorCampo* ValoresRegistro::busco(const QString& Field) const
{
    // Case-insensitive, searched from the end so the latest of any duplicates wins; nullptr when
    // absent.
    for (int i = Count() - 1; i >= 0; --i)
        if (get_item(i)->Field.compare(Field, Qt::CaseInsensitive) == 0) return get_item(i);
    return nullptr;
}

ValorCampo* ValoresRegistro::addData(const QString& Field, const QString& Value)
{
    // An existing entry is reused: its raw value is overwritten and ValueFormatted stays as it
    // was.
    ValorCampo* d = busco(Field);
    if (!d) {
        d = add();
        d->Field = Field;
    }
    d->ValueStr = Value;
    return d;
}

QString ValoresRegistro::Get_Data(const QString& Field) const
{
    const ValorCampo* d = busco(Field);
    return d ? d->ValueStr : QString();
}

QString ValoresRegistro::Get_DataFormatted(const QString& Field) const
{
    const ValorCampo* d = busco(Field);
    return d ? d->ValueFormatted : QString();
}

void ValoresRegistro::Set_Data(const QString& Field, const QString& Value)
{
    // Only an existing entry gets the formatted value; an unknown field is ignored.
    if (ValorCampo* d = busco(Field)) d->ValueFormatted = Value;
}

CampoReporte* DatasetReporte::campo(const QString& nombre) const
{
    for (int i = Fields.Count() - 1; i >= 0; --i)
        if (Fields.get_item(i)->Field.compare(nombre, Qt::CaseInsensitive) == 0) return Fields.get_item(i);
    return nullptr;
}

void DatasetReporte::agrego_valor(const QString& campo_, const QString& valor, int fila)
{
    // A field is registered once per name, compared case-insensitively.
    if (!campo(campo_)) Fields.add()->Field = campo_;
    RegistroReporte* r;
    // fila picks the record: with none yet, a new one; 0, the last; 1 to Count, that record
    // counted from 1; anything else, a new record appended. With two records, fila 2 writes into
    // the second and fila 3 adds a third.
    if (Records.Count() == 0)
        r = Records.add();
    else if (fila == 0)
        r = Records.get_item(Records.Count() - 1);
    else if (fila > 0 && Records.Count() >= fila)
        r = Records.get_item(fila - 1);
    else
        r = Records.add();
    r->addData(campo_, valor);
}

void DatasetReporte::armo_datos(const QString& directorio, bool sin_copia)
{
    EscritorPaqueteDatos p;
    for (int i = 0; i < Fields.Count(); ++i) {
        const CampoReporte* f = Fields.get_item(i);
        // Graphic fields go as attGraphic and every other type as a string, so numbers and dates
        // travel as formatted text.
        p.agrego_atributo(f->Field, f->FieldType == data::ftGraphic ? attGraphic : attstring, f->largo);
    }
    const QLocale locale;
    for (int r = 0; r < Records.Count(); ++r) {
        ValoresRegistro& datos = Records.get_item(r)->Data;
        QStringList fila;
        for (int i = 0; i < Fields.Count(); ++i) {
            CampoReporte* f = Fields.get_item(i);
            // formateo_valor may store a default Format into the field, which later records then
            // reuse; the formatted text is written back so Get_DataFormatted returns it
            // afterwards.
            const QString v = formateo_valor(*f, datos.Get_Data(f->Field), locale);
            datos.Set_Data(f->Field, v);
            fila << v;
        }
        p.AddData(fila);
    }
    p.escribo(Paquete, Nombre);
    // With no fields, the packet is still written to Paquete but Tabla is not loaded and no XML
    // copy is made.
    if (Fields.Count() > 0) {
        Tabla.Name = Nombre;
        Tabla.LoadFromStream(Paquete);
        if (!sin_copia) {
            p.escribo_archivo(Nombre + QStringLiteral(".xml"), directorio);
            // ArchivoXml joins directorio and the file name directly, with no separator added.
            ArchivoXml = directorio + Nombre + QStringLiteral(".xml");
        }
    }
}

DatasetReporte* DatasetsReporte::busco(const QString& nombre) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (get_item(i)->Nombre.compare(nombre, Qt::CaseInsensitive) == 0) return get_item(i);
    return nullptr;
}

DatasetReporte* DatasetsReporte::doy_dataset(const QString& nombre)
{
    // Returns the existing dataset of that name, compared case-insensitively, or adds one.
    if (DatasetReporte* d = busco(nombre)) return d;
    DatasetReporte* d = add();
    d->Nombre = nombre;
    d->Tabla.Name = nombre;
    return d;
}

QString formato_numero(double valor, const QString& formato, const QLocale& locale)
{
    // With no pattern: 15 significant digits in 'g' form, the locale's decimal point, no group
    // separators.
    if (formato.isEmpty()) {
        QLocale l = locale;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l.toString(valor, 'g', 15);
    }
    // Only the first ';' section is used; the minus sign is added by the code below.
    const QString seccion = formato.section(QLatin1Char(';'), 0, 0);
    int ini = -1, fin = -1;
    // ini and fin mark the first and last 0 or # placeholder; text before and after them becomes a
    // literal prefix and suffix with quote marks removed. For "$ #,##0.00 USD" the prefix is "$ "
    // and the suffix " USD".
    for (int i = 0; i < seccion.size(); ++i)
        if (seccion[i] == QLatin1Char('0') || seccion[i] == QLatin1Char('#')) {
            if (ini < 0) ini = i;
            fin = i;
        }
    auto literal = [](QString s) { return s.remove(QLatin1Char('"')).remove(QLatin1Char('\'')); };
    // With no placeholder, the section's literal text is returned and the value is not shown.
    if (ini < 0) return literal(seccion);
    const QString patron = seccion.mid(ini, fin - ini + 1);
    const int punto = patron.indexOf(QLatin1Char('.'));
    const QString entero = punto < 0 ? patron : patron.left(punto);
    const QString decimal = punto < 0 ? QString() : patron.mid(punto + 1);
    // For "#,##0.0#": max_dec 2, min_dec 1, min_ent 1, grupos true; 1234.5 becomes "1234.50", dec
    // is trimmed to "5", ent grouped to "1,234", giving "1,234.5" in the locale's separators.
    const int max_dec = int(decimal.count(QLatin1Char('0')) + decimal.count(QLatin1Char('#')));
    const int min_dec = int(decimal.count(QLatin1Char('0')));
    const int min_ent = int(entero.count(QLatin1Char('0')));
    const bool grupos = entero.contains(QLatin1Char(','));

    // Rounding to max_dec is done here; QString::number always writes '.' as the point, hence the
    // split on '.'.
    QString num = QString::number(std::fabs(valor), 'f', max_dec);
    QString ent = num.section(QLatin1Char('.'), 0, 0);
    QString dec = num.section(QLatin1Char('.'), 1, 1);
    while (dec.size() > min_dec && dec.endsWith(QLatin1Char('0')))
        dec.chop(1);
    // A zero integer part is dropped when the pattern has no '0' before the point: "#.00" on 0.5
    // gives ".50".
    if (ent == QLatin1String("0") && min_ent == 0) ent.clear();
    while (ent.size() < min_ent)
        ent.prepend(QLatin1Char('0'));
    if (grupos)
        for (int i = ent.size() - 3; i > 0; i -= 3)
            ent.insert(i, locale.groupSeparator());
    QString cuerpo = ent;
    if (!dec.isEmpty()) cuerpo += locale.decimalPoint() + dec;
    // The minus sign appears only if a nonzero digit remains after rounding, so -0.001 with "0.00"
    // gives "0.00".
    const bool negativo = valor < 0 && (cuerpo.contains(QRegularExpression(QStringLiteral("[1-9]"))));
    return literal(seccion.left(ini)) + (negativo ? QStringLiteral("-") : QString()) + cuerpo +
           literal(seccion.mid(fin + 1));
}

// Turns a pattern where m means month, except up to two m right after an hour, and n means
// minutes, into a Qt pattern: "dd/mm/yyyy hh:nn:ss" becomes "dd/MM/yyyy hh:mm:ss".
QString formato_fecha_qt(const QString& formato)
{
    QString out;
    bool tras_hora = false;
    for (int i = 0; i < formato.size();) {
        const QChar c = formato[i];
        int n = 1;
        // The run length counts repeats of the same letter regardless of case.
        while (i + n < formato.size() && formato[i + n].toLower() == c.toLower())
            ++n;
        const QChar l = c.toLower();
        // Quoted text is copied as a Qt literal in single quotes; an unclosed quote takes the rest
        // of the pattern.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int cierre = formato.indexOf(c, i + 1);
            const QString lit = formato.mid(i + 1, (cierre < 0 ? formato.size() : cierre) - i - 1);
            out += QLatin1Char('\'') + lit + QLatin1Char('\'');
            i = cierre < 0 ? formato.size() : cierre + 1;
            continue;
        }
        if (l == QLatin1Char('m'))
            out += (tras_hora && n <= 2) ? QString(n, QLatin1Char('m')) : QString(n, QLatin1Char('M'));
        else if (l == QLatin1Char('n'))
            out += QString(n, QLatin1Char('m'));
        else if (l == QLatin1Char('d') || l == QLatin1Char('y') || l == QLatin1Char('h') ||
                 l == QLatin1Char('s') || l == QLatin1Char('z'))
            out += QString(n, l);
        else if (c.isLetter())
            out += QLatin1Char('\'') + formato.mid(i, n) + QLatin1Char('\'');
        else
            out += formato.mid(i, n);
        // Only letters change tras_hora, so in "hh:mm" the ':' between keeps it set and mm becomes
        // minutes.
        if (l == QLatin1Char('h'))
            tras_hora = true;
        else if (c.isLetter())
            tras_hora = false;
        i += n;
    }
    return out;
}

namespace
{

// Formats are tried in order and the first valid parse wins; with con_hora, date-time formats come
// before date-only ones.
QDateTime leo_fecha(const QString& texto, const QLocale& locale, bool con_hora)
{
    const QString t = texto.trimmed();
    QStringList formatos;
    if (con_hora)
        formatos << locale.dateTimeFormat(QLocale::ShortFormat) << QStringLiteral("d/M/yyyy H:m:s")
                 << QStringLiteral("d/M/yyyy H:m") << QStringLiteral("yyyy-MM-dd HH:mm:ss");
    formatos << locale.dateFormat(QLocale::ShortFormat) << QStringLiteral("d/M/yyyy")
             << QStringLiteral("yyyy-MM-dd");
    for (const QString& f : formatos) {
        const QDateTime d = locale.toDateTime(t, f);
        if (d.isValid()) return d;
    }
    return {};
}

} // namespace

QString formateo_valor(CampoReporte& f, const QString& valor, const QLocale& locale)
{
    switch (f.FieldType) {
    case data::ftSmallint:
    case data::ftInteger: {
        bool ok = false;
        // Integers are parsed as 64-bit; text that does not parse is returned unchanged.
        const qlonglong n = valor.trimmed().toLongLong(&ok);
        return ok ? formato_numero(double(n), f.Format, locale) : valor;
    }
    case data::ftFloat:
    case data::ftCurrency:
    case data::ftExtended: {
        // An empty Format gets this default stored into the field itself, so later records use it
        // too.
        if (f.Format.isEmpty()) f.Format = QStringLiteral("#,##0.00");
        bool ok = false;
        const double x = valor.trimmed().toDouble(&ok); // "." is the decimal point
        return ok ? formato_numero(x, f.Format, locale) : valor;
    }
    case data::ftDate:
    case data::ftDateTime: {
        QString t = valor;
        // A yyyymmdd value is reordered into dd/mm/yyyy, which the d/M/yyyy format below can read.
        if (f.FormatIN.toUpper() == QLatin1String("YYYYMMDD"))
            t = t.mid(6, 2) + QLatin1Char('/') + t.mid(4, 2) + QLatin1Char('/') + t.left(4);
        if (f.Format.isEmpty()) f.Format = QStringLiteral("dd/MM/yyyy");
        const QDateTime d = leo_fecha(t, locale, false);
        return d.isValid() ? d.toString(formato_fecha_qt(f.Format)) : valor;
    }
    case data::ftTimeStamp: {
        // The default uses nn for minutes, which formato_fecha_qt turns into Qt's mm.
        if (f.Format.isEmpty()) f.Format = QStringLiteral("dd/MM/yyyy hh:nn:ss");
        const QDateTime d = leo_fecha(valor, locale, true);
        return d.isValid() ? d.toString(formato_fecha_qt(f.Format)) : valor;
    }
    // Any other field type is shown exactly as stored.
    default:
        return valor;
    }
}

} // namespace report
