#pragma once
// List controls as the layers below the windows fill them. The windows implement these over their
// combo boxes and list views; tests and the batch mode use the in-memory forms.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace data
{

// A combo box or list box: entries of text, each with an attached object (an integer code or a text).
class Lista
{
public:
    virtual ~Lista() = default;
    virtual void Clear() = 0;
    virtual int Add(const QString& texto, const QVariant& objeto = QVariant()) = 0; // index of the new entry
    virtual int Count() const = 0;
    virtual QString Texto(int i) const = 0;
    virtual QVariant Objeto(int i) const = 0;
    virtual int ItemIndex() const = 0; // -1 when nothing is selected
    virtual void SetItemIndex(int i) = 0;
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
    QString TextoSeleccionado() const { return ItemIndex() >= 0 ? Texto(ItemIndex()) : QString(); }
};

// A list view in report style: rows of column texts, each row with attached data and an image index.
class Filas
{
public:
    virtual ~Filas() = default;
    virtual void Clear() = 0;
    virtual int Add(const QStringList& columnas, const QVariant& dato = QVariant(), int imagen = -1) = 0;
    virtual int Count() const = 0;
    virtual QStringList Columnas(int i) const = 0;
    virtual QVariant Dato(int i) const = 0;
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
};

// Holds a list's painting while it lives (also when an error ends the filling early).
template <class L> class Pausa
{
public:
    explicit Pausa(L& l) : m_l(l) { m_l.BeginUpdate(); }
    ~Pausa() { m_l.EndUpdate(); }
    Pausa(const Pausa&) = delete;
    Pausa& operator=(const Pausa&) = delete;

private:
    L& m_l;
};
using PausaFilas = Pausa<Filas>;
using PausaLista = Pausa<Lista>;

class ListaMemoria : public Lista
{
public:
    struct Entrada {
        QString texto;
        QVariant objeto;
    };
    void Clear() override
    {
        m_e.clear();
        m_index = -1;
    }
    int Add(const QString& texto, const QVariant& objeto = QVariant()) override
    {
        m_e.push_back({texto, objeto});
        return m_e.size() - 1;
    }
    int Count() const override { return m_e.size(); }
    QString Texto(int i) const override { return m_e.value(i).texto; }
    QVariant Objeto(int i) const override { return m_e.value(i).objeto; }
    int ItemIndex() const override { return m_index; }
    void SetItemIndex(int i) override { m_index = (i >= 0 && i < m_e.size()) ? i : -1; }
    QStringList Textos() const
    {
        QStringList out;
        for (const Entrada& e : m_e)
            out << e.texto;
        return out;
    }

private:
    QVector<Entrada> m_e;
    int m_index = -1;
};

class FilasMemoria : public Filas
{
public:
    struct Fila {
        QStringList columnas;
        QVariant dato;
        int imagen = -1;
    };
    void Clear() override { m_f.clear(); }
    int Add(const QStringList& columnas, const QVariant& dato = QVariant(), int imagen = -1) override
    {
        m_f.push_back({columnas, dato, imagen});
        return m_f.size() - 1;
    }
    int Count() const override { return m_f.size(); }
    QStringList Columnas(int i) const override { return m_f.value(i).columnas; }
    QVariant Dato(int i) const override { return m_f.value(i).dato; }
    const Fila& fila(int i) const { return m_f.at(i); }

private:
    QVector<Fila> m_f;
};

// The integer code attached to the selected entry of a list control; 0 when nothing is selected
// or the entry carries no integer.
inline int codigo_de_combo(const Lista& combo)
{
    const int i = combo.ItemIndex();
    if (i < 0 || i >= combo.Count()) return 0;
    bool ok = false;
    const int codigo = combo.Objeto(i).toInt(&ok);
    return ok ? codigo : 0;
}

class Base;

// One row per result row, its columns as text. The rows are cleared first.
void lleno_filas(Base& bd, const QStringList& lineas, Filas& filas);
// One row per result row: the key column and the text column, the row carrying its key. barra is
// told the percentage done after every row. The rows are not cleared.
void filas_con_clave(Base& bd, const QStringList& lineas, const QString& campo_clave,
                     const QString& campo_texto, Filas& filas, const std::function<void(int)>& barra);

} // namespace data
