// A reader of CSV of the tests' own, for the CSV the class's results
// write: RFC 4180 read strictly, any departure from it failing the test.
import assert from 'node:assert/strict';

// Reads CSV as RFC 4180 has it: fields separated by commas (or by
// separator, as a spreadsheet of a language that writes decimal commas
// reads them), records by CR LF, a quoted field holding anything, its
// quotes doubled.
export function readCsv(text, separator = ',') {
  const records = [];
  let record = [];
  let field = '';
  let k = 0;
  const end = () => {
    record.push(field);
    field = '';
  };
  while (k < text.length) {
    if (text[k] === '"' && field === '') {
      for (++k; ; ++k) {
        assert.ok(k < text.length, 'a quoted field ends');
        if (text[k] === '"' && text[k + 1] === '"') field += text[++k];
        else if (text[k] === '"') break;
        else field += text[k];
      }
      ++k;
      assert.ok(k >= text.length || text[k] === separator || text.startsWith('\r\n', k), `after a quoted field, at ${k}`);
    } else if (text[k] === separator) {
      end();
      ++k;
    } else if (text.startsWith('\r\n', k)) {
      end();
      records.push(record);
      record = [];
      k += 2;
    } else {
      assert.ok(text[k] !== '\n' && text[k] !== '\r' && text[k] !== '"', `a bare ${JSON.stringify(text[k])} at ${k}`);
      field += text[k++];
    }
  }
  assert.deepEqual(record, [], 'the last record ends with CR LF');
  return records;
}
