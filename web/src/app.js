// The page: the main window, the options and integral dialogs of the desktop program over
// the same engine (WebEngine, see src/web/). The engine answers every call with one JSON
// text; what the desktop shows in boxes arrives in it as data and is shown on the page.
// This script is appended to the engine's own (--post-js) and starts once the engine runs.

const SettingsKey = 'funktiograph.fgraph.ini';
const ValueColumnWidth = 200;   // px; must match .values-table td in the stylesheet: "-1,23456789012345E-100" fits
const ValueLabelWidth = 72;     // px; the label column
// Browsers cap an element's width at a few million pixels; a table wider than this scrolls
// through a spacer of this width, each pixel standing for several columns.
const MostSpacerWidth = 4000000;

// The fields' names in the options dialog's messages, as the desktop's dialog names them.
const FieldLabels = ['von', 'bis', 'Genauigkeit', 'xmin', 'xmax', 'ymin', 'ymax', 'Schrittweite'];

function startPage(module) {
  const readyAt = performance.now();
  const page = new Page(module);
  page.readyAt = readyAt;
  window.funktiograph = page;  // for the browser tests and the console
  page.start();
}

function $(id) { return document.getElementById(id); }

class Page {
  constructor(module) {
    this.module = module;
    this.engine = new module.Engine();
    this.valueColumns = 0;   // grid columns of the value table, the labels' column included
    this.busy = false;
    this.commands = 0;       // finished commands; the tests wait on it
  }

  call(method, ...args) {
    return JSON.parse(this.engine[method](...args));
  }

  start() {
    let ini = '';
    try { ini = localStorage.getItem(SettingsKey) || ''; } catch (e) { /* storage refused: defaults */ }
    const loaded = this.call('loadSettings', ini);
    // What the settings' loading says stands above the first results.
    this.startMessages = [...(loaded.loaded || []), ...loaded.messages];
    if (loaded.error) this.startMessages.push(loaded.error);

    $('formula-form').addEventListener('submit', (e) => { e.preventDefault(); this.enter(); });
    $('formula').addEventListener('input', () => this.clearFormulaMessage());
    $('integral-form').addEventListener('submit', (e) => { e.preventDefault(); this.integral(); });
    $('save-report').addEventListener('click', () => this.save('report', 'bericht.txt'));
    $('save-table').addEventListener('click', () => this.save('valueTableFile', 'wertetab.txt'));
    $('open-options').addEventListener('click', () => this.openOptions());
    $('show-discussion').addEventListener('click', () => this.discussion());
    this.setUpOptions();
    this.setUpValues();
    for (const id of ['formula', 'enter', 'integral-compute', 'save-report', 'save-table', 'open-options', 'show-discussion'])
      $(id).disabled = false;
    $('status').textContent = 'Bereit.';
    this.enter();
  }

  // Long work blocks the page; the status line says so before it starts.
  run(statusText, work) {
    if (this.busy) return;
    this.busy = true;
    $('status').textContent = statusText;
    document.body.classList.add('busy');
    const finish = () => {
      try {
        work();
      } catch (e) {
        // The engine ran out of memory or the like: the page cannot go on with this command.
        this.showNotices({ error: 'Die Berechnung ist gescheitert: ' + e }, []);
        $('status').textContent = 'Abgebrochen.';
      } finally {
        this.busy = false;
        this.lastFinished = performance.now();
        document.body.classList.remove('busy');
        this.commands++;
        document.body.dataset.commands = String(this.commands);
      }
    };
    // One frame for the status line to be painted; a page in the background gets no frames,
    // and the work starts anyway.
    let started = false;
    const start = () => { if (!started) { started = true; finish(); } };
    requestAnimationFrame(() => setTimeout(start, 0));
    setTimeout(start, 100);
  }

  enter() {
    const text = $('formula').value;
    this.run('Berechnung läuft …', () => {
      const started = performance.now();
      const r = this.call('enterFormula', text);
      this.lastEnterMs = performance.now() - started;
      this.showResults(r);
      this.showNotices(r, r.refused ? [] : r.messages);
      if (r.refused) {
        this.showFormulaMessage(r.refusal, text, r.position);
        $('status').textContent = 'Die Formel wurde abgelehnt.';
      } else if (r.error) {
        $('status').textContent = 'Die Berechnung wurde abgebrochen.';
      } else {
        $('status').textContent = 'Fertig.';
      }
    });
  }

  clearFormulaMessage() {
    $('formula-message').textContent = '';
    $('formula').removeAttribute('aria-invalid');
  }

  // The compiler's message, and the caret where it stopped, as the formula dialog puts it:
  // `position` counts the bytes of the UTF-8 text from 1 (0: no place), the field counts
  // UTF-16 units.
  showFormulaMessage(message, text, position) {
    $('formula-message').textContent = message;
    const field = $('formula');
    field.setAttribute('aria-invalid', 'true');
    field.focus();
    if (position <= 0) return;
    const bytes = new TextEncoder().encode(text);
    const before = Math.min(position - 1, bytes.length);
    const caret = new TextDecoder().decode(bytes.subarray(0, before)).replace(/\uFFFD$/, '').length;
    field.setSelectionRange(caret, caret);
  }

  showNotices(r, messages) {
    const box = $('notices');
    box.replaceChildren();
    if (this.startMessages) {
      messages = [...this.startMessages, ...messages];
      this.startMessages = undefined;
    }
    const add = (text, kind) => {
      const p = document.createElement('p');
      p.className = 'notice ' + kind;
      p.textContent = text;
      box.appendChild(p);
    };
    for (const m of messages) add(m, 'info');
    if (r.notice) add(r.notice, 'info');
    if (r.error) add(r.error, 'error');
  }

  showResults(r) {
    const ok = !r.refused && !r.error;
    const formulas = r.formulas || ['', '', '', ''];
    for (let k = 0; k < 4; k++) $('f' + k).textContent = formulas[k] || '';
    $('symmetry').textContent = ok ? r.symmetry : '';
    this.fillGrid($('zeros'), ok ? r.zeros : [], false);
    this.fillGrid($('monotony'), ok ? r.monotony : [], true);
    this.fillGrid($('curvature'), ok ? r.curvature : [], true);
    this.valueColumns = ok ? r.valueColumns : 0;
    // The discussion of the previous formula would mislead; it is made again on request.
    $('discussion').textContent = '';
    this.layOutValues(0);
  }

  // A grid of the engine (columns of cells) as a table; with `labels` its first column holds
  // the rows' labels.
  fillGrid(table, columns, labels) {
    table.replaceChildren();
    const rows = columns.length ? columns[0].length : 0;
    const body = document.createElement('tbody');
    for (let r = 0; r < rows; r++) {
      const tr = document.createElement('tr');
      columns.forEach((column, c) => {
        const label = labels && c === 0;
        const cell = document.createElement(label ? 'th' : 'td');
        if (label) cell.scope = 'row';
        cell.textContent = column[r];
        tr.appendChild(cell);
      });
      body.appendChild(tr);
    }
    table.appendChild(body);
  }

  // ---- the value table: only the columns in view exist as elements ----

  setUpValues() {
    const box = $('values');
    box.addEventListener('scroll', () => this.drawValues());
    box.addEventListener('keydown', (e) => {
      const page = Math.max(1, this.visibleValueColumns() - 1);
      const steps = { ArrowRight: 1, ArrowLeft: -1, PageDown: page, PageUp: -page };
      if (e.key in steps) this.layOutValues(this.firstValue + steps[e.key]);
      else if (e.key === 'Home') this.layOutValues(0);
      else if (e.key === 'End') this.layOutValues(this.sampleCount());
      else return;
      e.preventDefault();
    });
    new ResizeObserver(() => this.layOutValues(this.firstValue || 0)).observe(box);
    this.firstValue = 0;
  }

  sampleCount() { return Math.max(0, this.valueColumns - 1); }

  visibleValueColumns() {
    const width = $('values').clientWidth - ValueLabelWidth;
    return Math.max(1, Math.floor(width / ValueColumnWidth));
  }

  lastFirstValue() { return Math.max(0, this.sampleCount() - this.visibleValueColumns()); }

  // Sizes the spacer for the table and shows it from sample `first`.
  layOutValues(first) {
    const box = $('values');
    const spacer = $('values-spacer');
    const full = ValueLabelWidth + this.sampleCount() * ValueColumnWidth;
    spacer.style.width = Math.min(full, MostSpacerWidth) + 'px';
    this.scrollToValue(Math.max(0, Math.min(first, this.lastFirstValue())));
    this.drawValues();
  }

  scrollRange() { return Math.max(0, $('values-spacer').offsetWidth - $('values').clientWidth); }

  scrollToValue(first) {
    const range = this.scrollRange();
    const last = this.lastFirstValue();
    const box = $('values');
    box.scrollLeft = last > 0 ? Math.round(first / last * range) : 0;
    // The keys' column, for as long as the scroll bar stays where they put it: the pixel
    // stands for several columns, or for a column and a part.
    this.keyTarget = { first, pixel: box.scrollLeft };
  }

  drawValues() {
    const box = $('values');
    const last = this.lastFirstValue();
    const range = this.scrollRange();
    let first = range > 0 ? Math.round(box.scrollLeft / range * last) : 0;
    if (this.keyTarget && this.keyTarget.pixel === box.scrollLeft) first = this.keyTarget.first;
    else this.keyTarget = undefined;
    first = Math.max(0, Math.min(first, last));
    this.firstValue = first;
    const count = Math.min(this.visibleValueColumns() + 1, this.sampleCount() - first);
    const table = $('values-table');
    table.style.left = box.scrollLeft + 'px';
    const labels = this.valueColumns ? JSON.parse(this.engine.valueColumns(0, 1))[0] : [];
    const columns = count > 0 ? JSON.parse(this.engine.valueColumns(first + 1, count)) : [];
    const body = document.createElement('tbody');
    for (let r = 0; r < labels.length; r++) {
      const tr = document.createElement('tr');
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = labels[r];
      tr.appendChild(th);
      columns.forEach((column, i) => {
        const td = document.createElement('td');
        td.textContent = column[r];
        td.dataset.sample = String(first + i);
        tr.appendChild(td);
      });
      body.appendChild(tr);
    }
    table.replaceChildren(body);
    $('values-range').textContent = this.sampleCount()
      ? `Stellen ${(first + 1).toLocaleString('de-DE')} bis ${(first + columns.length).toLocaleString('de-DE')} von ${this.sampleCount().toLocaleString('de-DE')}`
      : 'Keine Werte.';
  }

  // ---- the integral dialog ----

  // A number as the dialog's fields take it: comma or point, limited to the field's range.
  static fieldNumber(text, min, max) {
    const t = text.trim().replace(',', '.');
    if (t === '' || t === '-' || t === '.') return Math.min(Math.max(0, min), max);
    if (!/^-?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(t)) return null;
    return Math.min(Math.max(Number(t), min), max);
  }

  integral() {
    const from = Page.fieldNumber($('integral-from').value, -9999999, 99999999.9);
    const to = Page.fieldNumber($('integral-to').value, -9999999, 99999999.9);
    const tolerance = Page.fieldNumber($('integral-tolerance').value, 0, 99.9);
    const result = $('integral-result');
    if (from === null || to === null || tolerance === null) {
      result.className = 'result error';
      result.textContent = 'Nur Zahlen bitte';
      return;
    }
    const kind = Number(document.querySelector('input[name="kind"]:checked').value);
    this.run('Das Integral wird berechnet …', () => {
      const r = this.call('integral', kind, from, to, tolerance);
      this.showNotices(r, r.messages);
      result.className = 'result ' + (r.error || r.box === 'error' ? 'error' : 'information');
      result.textContent = r.error || r.text;
      $('status').textContent = 'Fertig.';
    });
  }

  // ---- the curve discussion: on request, as it takes longer than the tables ----

  discussion() {
    this.run('Die Kurvendiskussion wird erstellt …', () => {
      const r = this.call('discussion');
      this.showNotices(r, r.messages);
      $('discussion').textContent = r.error ? '' : r.text;
      $('status').textContent = r.error ? 'Keine Kurvendiskussion.' : 'Fertig.';
    });
  }

  // ---- files ----

  save(method, name) {
    this.run('Die Datei wird geschrieben …', () => {
      const r = this.call(method);
      this.showNotices(r, r.messages);
      if (r.error) { $('status').textContent = 'Die Datei wurde nicht geschrieben.'; return; }
      const bytes = new Uint8Array(this.engine.bytes());  // a copy: the view dies with the next call
      this.lastDownload = { name, bytes };
      const url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain;charset=windows-1252' }));
      const a = document.createElement('a');
      a.href = url;
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      $('status').textContent = `${name} gespeichert.`;
    });
  }

  // ---- the options dialog ----

  setUpOptions() {
    const dialog = $('options');
    for (let f = 0; f < 8; f++) {
      const field = $('opt-' + f);
      field.addEventListener('input', () => this.showOptions(this.call('optionsEnter', f, field.value), f));
      field.addEventListener('blur', () => { if (dialog.open) this.showOptions(this.call('optionsLeave', f)); });
    }
    for (let b = 0; b < 3; b++) {
      const box = $('chk-' + b);
      box.addEventListener('change', () => this.showOptions(this.call('optionsCheck', b, box.checked)));
    }
    $('options-form').addEventListener('submit', (e) => { e.preventDefault(); this.acceptOptions(); });
    $('options-cancel').addEventListener('click', () => dialog.close());
    dialog.addEventListener('close', () => $('open-options').focus());
  }

  openOptions() {
    if (this.busy) return;
    $('options-message').textContent = '';
    this.showOptions(JSON.parse(this.engine.optionsBegin()));
    $('options').showModal();
    $('opt-0').focus();
  }

  // The dialog's state: every field's text (the one being typed in stays as typed), the
  // checks, what is shown, and each field's problem on the field itself.
  showOptions(state, editing) {
    for (let f = 0; f < 8; f++) {
      const field = $('opt-' + f);
      if (f !== editing && field.value !== state.texts[f]) field.value = state.texts[f];
      const problem = state.problems[f];
      const label = FieldLabels[f];
      const why = problem ? `Ungültiger Wert "${state.texts[f]}" für "${label}": ${problem}` : '';
      field.title = why;
      if (why) field.setAttribute('aria-invalid', 'true'); else field.removeAttribute('aria-invalid');
      field.setAttribute('aria-description', why);
    }
    for (let b = 0; b < 3; b++) $('chk-' + b).checked = state.checks[b];
    $('manual-window').hidden = !state.manualWindowVisible;
    $('center-origin').hidden = !state.centerOriginVisible;
  }

  acceptOptions() {
    // The field being left gets its rule first, as leaving it would.
    const active = document.activeElement;
    if (active && active.dataset && active.dataset.field !== undefined)
      this.showOptions(this.call('optionsLeave', Number(active.dataset.field)));
    const r = this.call('optionsAccept');
    if (r.error) { $('options-message').textContent = r.error; return; }
    if (!r.ok) {
      $('options-message').textContent = r.refusal;
      const field = $('opt-' + r.field);
      field.focus();
      field.select();
      return;
    }
    try { localStorage.setItem(SettingsKey, r.ini); } catch (e) { /* kept for this visit only */ }
    $('options').close();
    this.enter();
  }
}
