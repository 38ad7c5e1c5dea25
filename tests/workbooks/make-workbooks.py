#!/usr/bin/python3
# Makes the workbooks the tests read: Excel 97-2003 files written with xlwt (Debian's
# python3-xlwt), one of them then marked as password-protected, and one Excel 2007 file
# written with openpyxl (python3-openpyxl).
# Run from anywhere; the files are written beside this script and committed, so the tests
# need neither package. Run it again after changing a row below.
import os

import openpyxl
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
DATE = xlwt.easyxf(num_format_str='DD.MM.YYYY')
DATETIME = xlwt.easyxf(num_format_str='DD.MM.YYYY HH:MM')
TIME = xlwt.easyxf(num_format_str='HH:MM:SS')


def save(book, name):
    book.save(os.path.join(HERE, name))


def headings(sheet, rows):
    for r in range(rows):
        sheet.write(r, 0, 'Başlık satırı %d' % (r + 1))


# Cells of every kind, for the reader itself (row, column from 1 as in Excel).
def cells():
    book = xlwt.Workbook(encoding='utf-8')
    sheet = book.add_sheet('Sayfa1')
    sheet.write(0, 0, 'Çalışma İğneği şŞıİöÖüÜçÇğĞ')  # A1 text with every Turkish letter
    sheet.write(0, 1, 2004)                           # B1 whole number
    sheet.write(0, 2, 1234.56)                        # C1 number with a fraction
    sheet.write(0, 3, -0.5)                           # D1 negative
    sheet.write(1, 0, 1, DATE)                        # A2 serial 1: 1 January 1900
    sheet.write(1, 1, 59, DATE)                       # B2 28 February 1900
    sheet.write(1, 2, 60, DATE)                       # C2 Excel's 29 February 1900
    sheet.write(1, 3, 61, DATE)                       # D2 1 March 1900
    sheet.write(1, 4, 38000, DATE)                    # E2 14 January 2004
    sheet.write(2, 0, 38000.75, DATETIME)             # A3 14 January 2004 18:00
    sheet.write(2, 1, 0.25, TIME)                     # B3 06:00
    sheet.write(2, 2, ' 12.5 ')                       # C3 a number typed as text
    sheet.write(2, 3, 'on iki')                       # D3 a text that is no number
    # row 4 stays empty; E5 makes the sheet 5 rows by 5 columns
    sheet.write(4, 4, 'son')
    book.add_sheet('Sayfa2').write(0, 0, 'ikinci sayfa')
    save(book, 'cells.xls')


# The accrual take-over: three heading rows, then one asset a row from row 4. Columns 11 to
# 17: cost, depreciation, old net, new net, revalued cost, accumulated depreciation, the
# year's charge.
def tahakkuk():
    book = xlwt.Workbook(encoding='utf-8')
    sheet = book.add_sheet('Tahakkuk')
    headings(sheet, 3)
    rows = [
        # code, then columns 11..17
        ('D-001', 1000.5, 200.6, 800.4, 799.5, 1500.5, 301.1, 100),
        ('d-002', 10, 0, 5, 5, 4.5, 4.35, 1.85),   # found without regard to case
        ('D-2005', 1, 1, 1, 1, 1, 1, 1),         # first fiscal year 2005: no 2004 element
        ('D-NOTAH', 1, 1, 1, 1, 1, 1, 1),        # no accrual record
        ('D-1929', 1, 1, 1, 1, 1, 1, 1),         # first fiscal year 1929: element 76
        (2004, 100, 50, 50, 50, 100, 60.5, 20),  # a code typed as a number
        ('YOK-1', 1, 1, 1, 1, 1, 1, 1),          # not in the register: the walk ends here
        ('D-003', 1, 1, 1, 1, 1, 1, 1),          # never reached
    ]
    for r, row in enumerate(rows, start=3):
        sheet.write(r, 0, row[0])
        sheet.write(r, 1, 'ad sütunu')
        for k, value in enumerate(row[1:]):
            sheet.write(r, 10 + k, value)
    save(book, 'Tahakkuk.xls')


# A Tahakkuk code with a character the asset file cannot hold, between two stored codes.
def tahakkuk_unstorable():
    book = xlwt.Workbook(encoding='utf-8')
    sheet = book.add_sheet('Tahakkuk')
    headings(sheet, 3)
    for r, code in enumerate(('D-001', 'D-✓', 'D-003'), start=3):
        sheet.write(r, 0, code)
        sheet.write(r, 1, 'ad sütunu')
        for k, value in enumerate((10, 2, 8, 8, 10, 2, 2)):
            sheet.write(r, 10 + k, value)
    save(book, 'TahakkukOkunmaz.xls')


# The asset take-over: four heading rows, then one new asset a row from row 5. Columns:
# code, name, purchase date, unit price, quantity, amount, life, first fiscal year, month.
def omaliyet():
    book = xlwt.Workbook(encoding='utf-8')
    sheet = book.add_sheet('OMaliyet')
    headings(sheet, 4)
    rows = [
        ('K-3', 'Masa Üçlü Takım Çekmeceli', (38000, DATE), 100.5, 3, 301.5, 3, '2004', 1),
        ('K-5', 'Şoför Koltuğu', (38500, None), 20, 1, 20, 5, 2005, 5),
        ('K-7', 'Iğdır Şube Jeneratörü', (38353, DATE), 7000, 1, 7000, 7, '2005', 1),
        ('K-SERI1', 'Seri bir', (1, DATE), 1, 1, 1, 4, '1899', 12),
        ('K-TARIHSIZ', 'Tarihsiz', None, 1, 1, 1, 5, '2004', 1),
        ('K-OMUR0', 'Ömürsüz', (38000, DATE), 1, 1, 1, 0, '2004', 1),
        ('K-OMUR76', 'Uzun ömürlü', (38000, DATE), 1, 1, 1, 76, '2004', 1),
        ('k-3', 'İkinci kez', (38000, DATE), 1, 1, 1, 5, '2004', 1),
        (2004, 'Sayı kodlu', (38000, DATE), 1, 2, 2, 4.5, 2004, 1),
        None,                                               # an empty row ends the walk
        ('K-SONRA', 'Okunmaz', (38000, DATE), 1, 1, 1, 5, '2004', 1),
    ]
    for r, row in enumerate(rows, start=4):
        if row is None:
            continue
        code, name, date, unit, qty, amount, life, year, month = row
        sheet.write(r, 0, code)
        sheet.write(r, 1, name)
        if date is not None:
            value, style = date
            if style is None:
                sheet.write(r, 2, value)
            else:
                sheet.write(r, 2, value, style)
        for k, value in enumerate((unit, qty, amount, life, year, month)):
            sheet.write(r, 3 + k, value)
    save(book, 'OMaliyet.xls')


# OMaliyet rows whose cells cannot be read as their fields: a purchase date typed as text,
# months that no month field holds, a code and a name with a character the record cannot
# hold; the rows beside them are taken.
def omaliyet_unreadable():
    book = xlwt.Workbook(encoding='utf-8')
    sheet = book.add_sheet('OMaliyet')
    headings(sheet, 4)
    rows = [
        ('U-1', 'Doğru', (38000, DATE), 1, 1, 1, 5, '2004', 3),
        ('U-METIN', 'Metin tarihli', '15.03.2021', 1, 1, 1, 5, '2021', 3),
        ('U-AY', 'Taşan ay', (38000, DATE), 1, 1, 1, 5, '2004', 99999),
        ('U-AYK', 'Kesirli ay', (38000, DATE), 1, 1, 1, 5, '2004', 2.5),
        ('U-AYM', 'Metin ay', (38000, DATE), 1, 1, 1, 5, '2004', 'Mart'),
        ('U-2', 'Ayı boş', (38000, DATE), 1, 1, 1, 5, '2004', None),
        ('U-✓', 'İşaretli kod', (38000, DATE), 1, 1, 1, 5, '2004', 1),
        ('U-AD', 'Masa ✓', (38000, DATE), 1, 1, 1, 5, '2004', 1),
    ]
    for r, row in enumerate(rows, start=4):
        code, name, date, unit, qty, amount, life, year, month = row
        sheet.write(r, 0, code)
        sheet.write(r, 1, name)
        if isinstance(date, tuple):
            sheet.write(r, 2, date[0], date[1])
        else:
            sheet.write(r, 2, date)
        for k, value in enumerate((unit, qty, amount, life, year, month)):
            if value is not None:
                sheet.write(r, 3 + k, value)
    save(book, 'OMaliyetOkunmaz.xls')


# Tahakkuk.xls marked as protected by a password: the interface-header record that follows
# the workbook's first BOF becomes a FILEPASS record (XOR obfuscation) of the same length,
# which is all a reader needs to see to know the cells are encrypted.
def protected():
    with open(os.path.join(HERE, 'Tahakkuk.xls'), 'rb') as f:
        data = bytearray(f.read())
    bof = data.find(b'\x09\x08\x10\x00')  # BOF, BIFF8, 16 bytes
    header = bof + 4 + 16
    assert data[header:header + 4] == b'\xe1\x00\x02\x00'  # INTERFACEHDR, 2 bytes
    data[header:header + 2] = b'\x2f\x00'  # FILEPASS
    data[header + 4:header + 6] = b'\x00\x00'  # XOR obfuscation
    with open(os.path.join(HERE, 'Parolali.xls'), 'wb') as f:
        f.write(data)


def xlsx():
    book = openpyxl.Workbook()
    book.active['A4'] = 'D-001'
    book.save(os.path.join(HERE, 'Tahakkuk.xlsx'))


cells()
tahakkuk()
tahakkuk_unstorable()
omaliyet()
omaliyet_unreadable()
protected()
xlsx()
