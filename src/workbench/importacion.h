#pragma once
// The in-memory model of one import: invoices read from a workbook, each with its lines and checks.
#include <QString>
#include <memory>
#include <vector>

namespace workbench {

// One line of an imported invoice.
class LineaImportada {
public:
    QString Codigo;
    QString Descripcion;
    QString ncm;
    bool ncmValido = false;
    bool ncmCambiado = false;
    QString ncmExcel;
    double Cantidad = 0.0;
    double Valor = 0.0;
    int Origen = 0;
    bool OrigenValido = false;
    bool Mercosur = false;
    QString NombreOrigen;
    int Mercaderia = 0;
    int GenericoDNI = 0;
    QString Error;
    int CodError = 0;
    bool NcmCompleto = false;
    // Whether the quantity and value cells converted as a whole; a line with a number that did not
    // is blocked instead of carrying a silently wrong figure.
    bool CantidadValida = true;
    bool ValorValido = true;
    // The generic goods name shown in the page's "DNI" column.
    QString NombreDNI;
};

class LineasImportadas {
public:
    LineaImportada& add();
    LineaImportada& get_item(int i) { return *m_items.at(size_t(i)); }
    const LineaImportada& get_item(int i) const { return *m_items.at(size_t(i)); }
    int Count() const { return int(m_items.size()); }

private:
    std::vector<std::unique_ptr<LineaImportada>> m_items;
};

class FacturaImportada {
public:
    QString Numero;
    LineasImportadas Items;
    bool Existe = false;
};

class FacturasImportadas {
public:
    FacturaImportada& add();
    FacturaImportada& get_item(int i) { return *m_f.at(size_t(i)); }
    const FacturaImportada& get_item(int i) const { return *m_f.at(size_t(i)); }
    int Count() const { return int(m_f.size()); }
    void Clear() { m_f.clear(); }

private:
    std::vector<std::unique_ptr<FacturaImportada>> m_f;
};

} // namespace workbench
