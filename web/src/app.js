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
// A new size of the graph is drawn once the window has stopped changing for this long.
const RedrawDelay = 150;  // ms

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
    $('draw').addEventListener('click', () => this.draw());
    $('save-svg').addEventListener('click', () => this.saveSvg());
    $('save-png').addEventListener('click', () => this.savePng());
    this.setUpOptions();
    this.setUpValues();
    this.setUpGraph();
    for (const id of ['formula', 'enter', 'integral-compute', 'save-report', 'save-table', 'open-options', 'show-discussion',
                      'draw', 'save-svg', 'save-png'])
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
      // The graph follows every "Eingeben", as one expects of a page; after a refused
      // formula the area is white. Like the desktop's redraws it asks nothing: what
      // "Eingeben" found stands above, and "Zeichnen" says what the drawing meets.
      this.drawGraph(true);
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
    for (const table of ['zeros', 'monotony', 'curvature']) {
      const note = $(table + '-note');
      note.textContent = ok ? r[table + 'Note'] || '' : '';
      note.hidden = !note.textContent;
    }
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

  // ---- the graph: the engine's drawing list, painted into the canvas ----

  setUpGraph() {
    const area = $('graph');
    this.drawings = 0;      // drawings shown; the tests wait on it
    this.drawing = null;    // the list shown
    this.cursor = null;     // the keyboard's point, in the area's pixels
    new ResizeObserver(() => {
      clearTimeout(this.resizeTimer);
      this.resizeTimer = setTimeout(() => this.redrawForSize(), RedrawDelay);
    }).observe(area);
    // The screen's pixel density changes when the window moves to another screen or is zoomed.
    const watchRatio = () => {
      matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
        if (this.drawing) this.paint($('graph-canvas'), this.drawing, window.devicePixelRatio || 1);
        watchRatio();
      }, { once: true });
    };
    watchRatio();
    const atPointer = (e) => {
      const box = area.getBoundingClientRect();
      this.showReadout(e.clientX - box.left - area.clientLeft, e.clientY - box.top - area.clientTop, false);
    };
    area.addEventListener('pointermove', atPointer);
    area.addEventListener('pointerdown', atPointer);  // a tap on a tablet
    // A mouse that leaves takes the readout along, as on the desktop; a finger's stays to be read.
    area.addEventListener('pointerleave', (e) => {
      if (!this.cursor && e.pointerType === 'mouse') $('graph-readout').textContent = '';
    });
    area.addEventListener('focus', () => {
      if (!this.drawing) return;
      if (!this.cursor) this.cursor = { x: Math.floor(this.drawing.width / 2), y: Math.floor(this.drawing.height / 2) };
      this.moveCursor(0, 0);
    });
    area.addEventListener('blur', () => {
      this.cursor = null;
      $('graph-marker').hidden = true;
      $('graph-readout').textContent = '';
    });
    area.addEventListener('keydown', (e) => {
      const step = e.shiftKey ? 10 : 1;
      const moves = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
      if (!(e.key in moves) || !this.cursor) return;
      e.preventDefault();
      this.moveCursor(...moves[e.key]);
    });
  }

  // The area's size in whole CSS pixels: the drawing list is made for it.
  graphSize() {
    const area = $('graph');
    return { width: Math.max(1, area.clientWidth), height: Math.max(1, area.clientHeight) };
  }

  // `quietly`: a drawing nobody asked for (after "Eingeben", for a new size) asks nothing
  // and leaves the area white at a fault, as the desktop's redraws.
  drawGraph(quietly) {
    const { width, height } = this.graphSize();
    const r = this.call('graph', width, height, quietly);
    const drawing = r.drawing;
    this.drawing = drawing;
    this.paint($('graph-canvas'), drawing, window.devicePixelRatio || 1);
    const area = $('graph');
    const formula = $('f0').textContent;
    area.setAttribute('aria-label', !formula ? 'Graph: keine Funktion'
      : drawing.problem ? `Graph von f(x) = ${formula}: ${drawing.problem}`
      : `Graph von f(x) = ${formula} mit f'(x), f''(x) und f'''(x)`);
    area.dataset.drawingList = 'drawn';
    area.dataset.size = `${drawing.width}x${drawing.height}`;
    this.drawings++;
    area.dataset.drawings = String(this.drawings);
    if (this.cursor) this.moveCursor(0, 0);
    return r;
  }

  // The desktop's "Zeichnen": the error questions of the drawing become its notice.
  draw() {
    this.run('Der Graph wird gezeichnet …', () => {
      const r = this.drawGraph(false);
      this.showNotices(r, r.messages);
      $('status').textContent = r.error ? 'Die Zeichnung wurde abgebrochen.' : 'Fertig.';
    });
  }

  redrawForSize() {
    if (!this.drawing) return;
    const { width, height } = this.graphSize();
    if (width === this.drawing.width && height === this.drawing.height) return;
    // Never inside a command: it draws anew when it ends.
    if (this.busy) { this.resizeTimer = setTimeout(() => this.redrawForSize(), RedrawDelay); return; }
    this.drawGraph(true);
  }

  moveCursor(dx, dy) {
    const d = this.drawing;
    const c = this.cursor;
    c.x = Math.min(Math.max(c.x + dx, 0), d.width - 1);
    c.y = Math.min(Math.max(c.y + dy, 0), d.height - 1);
    const marker = $('graph-marker');
    marker.style.left = c.x + 'px';
    marker.style.top = c.y + 'px';
    marker.hidden = false;
    this.showReadout(c.x, c.y, true);
  }

  // The desktop's status bar under the pointer: x, y and f(x), or nothing while a command runs.
  showReadout(x, y, spoken) {
    const readout = $('graph-readout');
    readout.setAttribute('aria-live', spoken ? 'polite' : 'off');
    readout.textContent = this.busy || !this.drawing ? '' : this.call('readout', x, y).text;
  }

  // Replays a drawing list (see src/drawing/drawinglist.h) at `ratio` device pixels per
  // pixel of the list. Lines lie on the pixels' centres, as the picture's raster painter fills
  // the pixel right of and below their coordinates; texts sit on whole device pixels.
  paint(canvas, d, ratio) {
    canvas.width = Math.max(1, Math.round(d.width * ratio));
    canvas.height = Math.max(1, Math.round(d.height * ratio));
    canvas.style.width = d.width + 'px';
    canvas.style.height = d.height + 'px';
    const ctx = canvas.getContext('2d');
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    ctx.clearRect(0, 0, d.width, d.height);
    ctx.save();
    ctx.beginPath();
    ctx.rect(d.clip[0], d.clip[1], d.clip[2], d.clip[3]);
    ctx.clip();
    ctx.font = `${d.fontPixelSize}px "DejaVu Sans", sans-serif`;
    ctx.lineCap = 'square';
    ctx.lineJoin = 'miter';
    const snap = (v) => Math.round(v * ratio) / ratio;
    const metrics = (text) => {
      const m = ctx.measureText(text);
      const ascent = m.fontBoundingBoxAscent ?? d.fontPixelSize * 0.93;
      const descent = m.fontBoundingBoxDescent ?? d.fontPixelSize * 0.24;
      return { width: m.width, ascent, height: ascent + descent };
    };
    const centre = (v) => v + 0.5;
    for (const item of d.items) {
      if ('fill' in item) {
        ctx.fillStyle = item.colour;
        ctx.fillRect(...item.fill);
      } else if ('pen' in item) {
        ctx.strokeStyle = item.pen;
        ctx.lineWidth = item.penWidth;
      } else if ('line' in item) {
        const [x1, y1, x2, y2] = item.line;
        ctx.beginPath();
        ctx.moveTo(centre(x1), centre(y1));
        ctx.lineTo(centre(x2), centre(y2));
        ctx.stroke();
      } else if ('polyline' in item) {
        const p = item.polyline;
        if (p.length < 2) continue;
        // A curve's segments are strokes of their own, as the desktop draws them; an outline
        // is one stroke.
        ctx.beginPath();
        ctx.moveTo(centre(p[0]), centre(p[1]));
        for (let i = 2; i < p.length; i += 2) {
          ctx.lineTo(centre(p[i]), centre(p[i + 1]));
          if (item.segmentwise) {
            ctx.stroke();
            ctx.beginPath();
            ctx.moveTo(centre(p[i]), centre(p[i + 1]));
          }
        }
        if (!item.segmentwise || p.length === 2) ctx.stroke();
      } else if ('text' in item) {
        // The anchor is the point of the text's box (advance by ascent plus descent) that
        // the alignment names.
        const m = metrics(item.text);
        const [x, y] = item.at;
        const [horizontal, vertical] = item.align;
        const left = x - (horizontal === 'centre' ? m.width / 2 : horizontal === 'right' ? m.width : 0);
        const top = y - (vertical === 'middle' ? m.height / 2 : vertical === 'baseline' ? m.ascent
                         : vertical === 'bottom' ? m.height : 0);
        if (item.background) {
          ctx.fillStyle = item.background;
          ctx.fillRect(left, top, m.width, m.height);
        }
        ctx.fillStyle = item.colour;
        ctx.textAlign = 'left';
        ctx.textBaseline = 'alphabetic';
        ctx.fillText(item.text, snap(left), snap(top + m.ascent));
      } else if ('wrapped' in item) {
        const [left, top, width, height] = item.area;
        const lines = [];
        for (const word of item.wrapped.split(' ').filter((w) => w)) {
          const joined = lines.length ? lines[lines.length - 1] + ' ' + word : word;
          if (lines.length && ctx.measureText(joined).width > width) lines.push(word);
          else if (lines.length) lines[lines.length - 1] = joined;
          else lines.push(word);
        }
        const m = metrics('Ag');
        let y = top + (height - m.height * lines.length) / 2;
        ctx.fillStyle = item.colour;
        ctx.textAlign = 'center';
        ctx.textBaseline = 'alphabetic';
        for (const line of lines) {
          ctx.fillText(line, snap(left + width / 2), snap(y + m.ascent));
          y += m.height;
        }
      }
    }
    ctx.restore();
  }

  offer(name, blob, bytes) {
    this.lastDownload = { name, bytes };
    const url = URL.createObjectURL(blob);
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    $('status').textContent = `${name} gespeichert.`;
  }

  // The picture as the graph shows it: the SVG of the same drawing list.
  saveSvg() {
    if (this.busy || !this.drawing) return;
    const bytes = new TextEncoder().encode(this.call('graphSvg').svg);
    this.offer('graph.svg', new Blob([bytes], { type: 'image/svg+xml' }), bytes);
  }

  // The picture at the drawing list's own size, whatever the screen's density.
  savePng() {
    if (this.busy || !this.drawing) return;
    const canvas = document.createElement('canvas');
    this.paint(canvas, this.drawing, 1);
    canvas.toBlob((blob) => {
      if (blob) this.offer('graph.png', blob, null);
      else $('status').textContent = 'Das Bild wurde nicht geschrieben.';
    }, 'image/png');
  }

  // ---- files ----

  save(method, name) {
    this.run('Die Datei wird geschrieben …', () => {
      const r = this.call(method);
      this.showNotices(r, r.messages);
      if (r.error) { $('status').textContent = 'Die Datei wurde nicht geschrieben.'; return; }
      const bytes = new Uint8Array(this.engine.bytes());  // a copy: the view dies with the next call
      this.offer(name, new Blob([bytes], { type: 'text/plain;charset=windows-1252' }), bytes);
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
    this.showOptions(this.call('optionsBegin'));
    $('options').showModal();
    $('opt-0').focus();
  }

  // The dialog's state: every field's text (the one being typed in stays as typed), the
  // checks, what is shown, and each field's problem on the field itself.
  showOptions(state, editing) {
    for (let f = 0; f < 8; f++) {
      const field = $('opt-' + f);
      if (f !== editing && field.value !== state.texts[f]) field.value = state.texts[f];
      const why = state.problems[f] || '';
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
