// The page's markup, its style and its sorting script.
#include "report/report_page.h"

#include "report/html_text.h"
#include "report/log_reading.h"
#include "report/netlist_facts.h"
#include "report/reference_run.h"

namespace {

// Builds the report's HTML as strings. netlistSection and referenceSection make the fragments, and
// reportPage puts them after the summary table, between the head with this style and the sorting
// script at the end. Rows and sections are paired by index, which also numbers the links from the
// summary to the sections. Texts from netlists, logs and settings pass through htmlText where they
// are inserted, while pictures and finished sections go in as markup. The class names and the id
// resumo are shared between the style, the script and the code below, so a rename must reach each
// of them.
const char style[] =
    "body{font-family:sans-serif;margin:1.5em;color:#111;background:#fff;max-width:80em}"
    "h1{font-size:1.5em}h2{font-size:1.2em;margin-top:2em;border-top:1px solid #bbb;"
    "padding-top:.6em}h3{font-size:1em}"
    "table{border-collapse:collapse;margin:.5em 0}"
    "th,td{border:1px solid #bbb;padding:.25em .5em;text-align:left;vertical-align:top}"
    "th{background:#eee}td.numero{text-align:right;white-space:nowrap}"
    "tr.aprovado td{background:#e6f4e6}tr.reprovado td{background:#fbe3e3}"
    "tr.problema td{background:#fdf1d8}"
    "pre{background:#f6f6f6;border:1px solid #ddd;padding:.5em;overflow-x:auto;font-size:.85em}"
    "figure{margin:.5em 0}figcaption{font-size:.85em;color:#444}"
    "ul.mensagens{margin:.3em 0}code{font-size:.95em}";

// Sorts the summary by the column clicked, numbers by their value (an empty cell last), texts
// in Portuguese order; a second click reverses it.
const char script[] =
    "//<![CDATA[\n"
    "(function () {\n"
    "  var table = document.getElementById('resumo');\n"
    "  if (!table) return;\n"
    "  var body = table.tBodies[0];\n"
    "  var headers = table.tHead.rows[0].cells;\n"
    "  function number(text) { var n = parseFloat(text); return isNaN(n) ? Infinity : n; }\n"
    "  Array.prototype.forEach.call(headers, function (header, column) {\n"
    "    var ascending = true;\n"
    "    header.title = 'Clique para ordenar por esta coluna';\n"
    "    header.style.cursor = 'pointer';\n"
    "    header.addEventListener('click', function () {\n"
    "      var numeric = header.hasAttribute('data-numerica');\n"
    "      var rows = Array.prototype.slice.call(body.rows);\n"
    "      rows.sort(function (a, b) {\n"
    "        var x = a.cells[column].textContent, y = b.cells[column].textContent;\n"
    "        var order = numeric ? number(x) - number(y) : x.localeCompare(y, 'pt-BR');\n"
    "        if (isNaN(order)) order = 0;\n"
    "        return ascending ? order : -order;\n"
    "      });\n"
    "      ascending = !ascending;\n"
    "      rows.forEach(function (row) { body.appendChild(row); });\n"
    "    });\n"
    "  });\n"
    "})();\n"
    "//]]>\n";

// The verdict is looked at before the situation. A run that completed without a verdict, as when
// there is no reference, keeps a plain row; what remains, such as a run that did not complete or
// another verdict, is marked as a problem.
std::string rowClass(const ReportRow& row) {
  if (row.verdict == passed) return "aprovado";
  if (row.verdict == notPassed) return "reprovado";
  if (row.situation == runCompleted && row.verdict.empty()) return "";
  return "problema";
}

// An empty text becomes a dash, so that the reader sees a value is absent. The result is already
// escaped and must not go through htmlText again.
std::string shown(const std::string& text) {
  return text.empty() ? "—" : htmlText(text);
}

// The messages of a row, one item each.
std::string messageList(const std::string& messages) {
  // Without this return, the loop would make one empty item out of an empty text.
  if (messages.empty()) return {};
  std::string html = "<ul class=\"mensagens\">";
  size_t start = 0;
  for (;;) {
    const size_t bar = messages.find(" | ", start);
    // For "a | b" the bar is found at 1, giving "a", and the search goes on from 4. When no bar is
    // left, the length runs past the end and substr takes the rest.
    html += "<li>" + htmlText(messages.substr(start, bar - start)) + "</li>";
    if (bar == std::string::npos) break;
    start = bar + 3;
  }
  return html + "</ul>";
}

std::string logBlock(const std::string& log) {
  std::string html = "<pre>";
  // The lines are escaped one by one after the excerpt is chosen, so the choice is made on the
  // log's own text. The line break is kept on the page by the pre element.
  for (const std::string& line : logExcerpt(logLines(log))) html += htmlText(line) + "\n";
  return html + "</pre>";
}

// Zero takes the plural form, as in "0 aprovados".
std::string plural(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string netlistSection(const SectionView& view, const ReportSettings& settings) {
  // view.row is read without a test, so the caller must have set it.
  const ReportRow& row = *view.row;
  std::string html = "<p><strong>Situação:</strong> " + shown(row.situation);
  // Without a reference there is nothing to pass or fail, so the result is left out rather than
  // shown as a dash.
  if (!settings.reference.empty()) html += " · <strong>Resultado:</strong> " + shown(row.verdict);
  html += " · <strong>Tempo:</strong> " + htmlText(row.seconds) + " s</p>\n";
  if (!row.messages.empty()) html += "<h3>Erros e avisos</h3>\n" + messageList(row.messages) + "\n";
  if (!view.studentNames.empty()) {
    html +=
        "<table class=\"variaveis\"><thead><tr><th>Variável do gabarito</th><th>No netlist</th>"
        "<th>Maior diferença (%)</th></tr></thead><tbody>";
    // The three lists are matched by index, and the loop ends with the shortest, so a row that
    // carries fewer differences is not read past its end.
    for (size_t v = 0;
         v < settings.compared.size() && v < row.differences.size() && v < view.studentNames.size();
         ++v) {
      const std::string& student = view.studentNames[v];
      // An empty name means that the netlist has no such variable: the row says so and stays in
      // the table, with a dash if its difference is empty.
      html += "<tr><td>" + htmlText(settings.compared[v]) + "</td><td>" +
              (student.empty() ? std::string("ausente") : htmlText(student)) +
              "</td><td class=\"numero\">" + shown(row.differences[v]) + "</td></tr>";
    }
    html += "</tbody></table>\n";
  }
  if (!view.graph.empty()) {
    // The graph is SVG markup and goes in as it is; escaping it would show its source instead of
    // the picture. The note under it is plain text and is escaped.
    html += "<figure>" + view.graph + "<figcaption>";
    if (!view.graphNote.empty()) html += htmlText(view.graphNote);
    html += "</figcaption></figure>\n";
  }
  html += "<h3>Relatório da análise</h3>\n";
  // logRead separates a log that could not be read from one that was read but is empty, which
  // gives an empty block.
  html += view.logRead ? logBlock(view.log) + "\n"
                       : "<p>O relatório da análise não pôde ser lido.</p>\n";
  html += "<p><a href=\"#resumo\">Voltar ao resumo</a></p>\n";
  return html;
}

std::string referenceSection(const Reference& reference, const std::string& graph) {
  std::string html =
      "<section id=\"gabarito\">\n<h2>Gabarito: " + htmlText(reference.netlist) + "</h2>\n<p>";
  // Shows the parameters of the analysis when the reference's netlist carries them, and otherwise
  // says that the defaults apply.
  html += reference.facts.hasCommandLine
              ? "<code>.TRAN " + htmlText(transientText(reference.facts.parameters)) + "</code>"
              : std::string("Sem linha .TRAN: os parâmetros padrão de tranzel-batch.");
  html += " Variáveis comparadas: ";
  for (size_t v = 0; v < reference.variables.size(); ++v) {
    const ChosenVariable& variable = reference.variables[v];
    html += (v ? ", " : "") + htmlText(variable.name);
    // Starts at 1, so the first accepted name is not repeated as an alternative: the name A with A
    // and B accepted is shown as "A (ou B)".
    for (size_t a = 1; a < variable.accepted.size(); ++a)
      html += " (ou " + htmlText(variable.accepted[a]) + ")";
  }
  html +=
      ".</p>\n<p>O gabarito é analisado uma vez, numa cópia numa pasta temporária, com a semente 1 "
      "dos reinícios: todas as partes de uma turma comparam com as mesmas linhas, e nenhuma grava "
      "a tabela de outra.</p>\n";
  if (!graph.empty()) html += "<figure>" + graph + "</figure>\n";
  html += "<h3>Relatório da análise</h3>\n" + logBlock(reference.log) + "\n</section>\n";
  return html;
}

// sections must be in the order of rows, and both they and referenceHtml must be finished, escaped
// markup, since they are inserted unchanged.
std::string reportPage(const std::vector<ReportRow>& rows, const std::vector<std::string>& sections,
                       const ReportSettings& settings, const std::string& referenceHtml,
                       const PageNotes& notes) {
  std::string html =
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"pt-BR\">\n<head>\n"
      "<meta charset=\"utf-8\"/>\n<title>Relatório da turma</title>\n<style>";
  html += style;
  html += "</style>\n</head>\n<body>\n<h1>Relatório da turma</h1>\n<p>";
  if (settings.reference.empty()) {
    html += "Sem gabarito: as análises, sem comparação.";
  } else {
    html += "Gabarito <code>" + htmlText(settings.reference) + "</code>; variáveis: ";
    for (size_t v = 0; v < settings.compared.size(); ++v)
      html += (v ? ", " : "") + htmlText(settings.compared[v]);
    html += "; tolerância: " + htmlText(settings.tolerance) +
            " % da faixa de cada variável no gabarito.";
  }
  html += "</p>\n";
  size_t approved = 0, failed = 0;
  for (const ReportRow& row : rows) {
    // The comparison adds 1 or 0. Verdicts that are neither of the two are counted by subtraction
    // below: of 30 rows, 25 passed and 3 failed leave 2 with another result.
    approved += row.verdict == passed;
    failed += row.verdict == notPassed;
  }
  html += "<p>" + plural(rows.size(), "netlist", "netlists");
  if (!settings.reference.empty())
    html += ": " + plural(approved, "aprovado", "aprovados") + ", " +
            plural(failed, "reprovado", "reprovados") + ", " +
            plural(rows.size() - approved - failed, "com outro resultado", "com outros resultados");
  html += ".</p>\n";
  if (notes.interrupted) {
    html += "<p><strong>Relatório interrompido pelo usuário:</strong> " +
            plural(notes.netlistsNotRun, "netlist da lista não foi analisado",
                   "netlists da lista não foram analisados");
    // The first name opens the parenthesis and the others get a comma; the test after the loop
    // closes it under the same condition, so an empty list leaves no stray bracket.
    for (size_t i = 0; i < notes.interruptedRuns.size(); ++i)
      html +=
          std::string(i ? ", " : " (análises interrompidas: ") + htmlText(notes.interruptedRuns[i]);
    if (!notes.interruptedRuns.empty()) html += ")";
    html += ".</p>\n";
  }
  // The order of these headers must match the cells written for a row, since the script uses a
  // header's position to pick the cell to compare. data-numerica marks the columns sorted as
  // numbers.
  html +=
      "<table id=\"resumo\">\n<thead><tr><th>Netlist</th><th>Situação</th><th>Erros e "
      "avisos</th><th data-numerica=\"\">Maior diferença (%)</th><th>Resultado</th>"
      "<th data-numerica=\"\">Tempo (s)</th></tr></thead>\n<tbody>\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    const ReportRow& row = rows[i];
    const std::string classes = rowClass(row);
    html += classes.empty() ? "<tr>" : "<tr class=\"" + classes + "\">";
    // The link carries the position in rows, which the section's id repeats. Sorting in the
    // browser moves the whole row, so its link still leads to the right section.
    html += "<td><a href=\"#n" + std::to_string(i + 1) + "\">" + htmlText(row.netlist) +
            "</a></td><td>" + htmlText(row.situation) + "</td><td>" + messageList(row.messages) +
            "</td><td class=\"numero\">" + htmlText(row.largest) + "</td><td>" +
            (settings.reference.empty() ? "" : shown(row.verdict)) + "</td><td class=\"numero\">" +
            htmlText(row.seconds) + "</td></tr>\n";
  }
  html += "</tbody>\n</table>\n";
  // An empty text adds nothing, so a report without a reference needs no test here.
  html += referenceHtml;
  // Bounded by both lists, so fewer sections than rows are not read past their end.
  for (size_t i = 0; i < rows.size() && i < sections.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    html += "<section id=\"n" + number + "\" class=\"netlist\">\n<h2>" + number + ". " +
            htmlText(rows[i].netlist) + "</h2>\n" + sections[i] + "</section>\n";
  }
  // Stands after the table because the script looks up resumo as soon as it runs; placed in the
  // head, it would find nothing and return.
  html += "<script>\n";
  html += script;
  html += "</script>\n</body>\n</html>\n";
  return html;
}
